#include "Command.h"
#include "CommonOptions.h"
#include "TreesJson.h"

#include "core/cache/FormatByteSize.h"
#include "core/catalogue/CacheSizeWalks.h"
#include "core/catalogue/Generation.h"
#include "core/catalogue/TreeFill.h"
#include "core/catalogue/TreeFilter.h"
#include "core/text/TextDecoding.h"

#include <QHash>

#include <memory>
#include <vector>

namespace velmora::cli {

namespace {

using catalogue::FillResult;
using catalogue::TreeNode;

QString tabCaption(const FillResult& r) {
    return r.tabCaption.isEmpty() ? catalogue::DesignTabCaption(r.generation) : r.tabCaption;
}

// The tree as the window shows it with the filter field holding text; the caption counts the
// matches as the window's tab does.
void applyFilter(FillResult& r, const QString& filter) {
    if (catalogue::FilterQuery(filter).isEmpty())
        return;
    const catalogue::NarrowedCounts counts = catalogue::NarrowTree(r.tree, filter);
    r.tabCaption = catalogue::FilteredTabCaption(tabCaption(r), counts.matches, counts.total);
}

QString sizeNote(const TreeNode& node) {
    if (!node.record || node.record->isGroup() ||
        node.record->CONNECT == QLatin1String(catalogue::kRemovedGroupConnect))
        return {};
    QStringList parts;
    if (node.record->BASESIZE >= 0)
        parts << QStringLiteral("база %1").arg(cache::FormatByteSize(node.record->BASESIZE));
    parts << QStringLiteral("кэш %1").arg(cache::FormatByteSize(node.record->CASHESIZE));
    return QStringLiteral("  (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void textNodes(const std::vector<std::unique_ptr<TreeNode>>& nodes, int depth, QString& out) {
    for (const auto& node : nodes) {
        out += QString(depth * 2, QLatin1Char(' ')) + text::visibleControls(node->caption) +
               sizeNote(*node) + QLatin1Char('\n');
        textNodes(node->children, depth + 1, out);
    }
}

QString toText(const FillResult& r) {
    // Captions and names come from the list files: their control characters are shown escaped,
    // never sent to the terminal.
    QString out = text::visibleControls(tabCaption(r)) + QStringLiteral(" — ") +
                  text::visibleControls(r.listFile);
    if (!r.listFileFound)
        out += QStringLiteral(" (файл списка не найден)");
    out += QLatin1Char('\n');
    textNodes(r.tree.topLevel(), 1, out);
    return out;
}

QString listGenerationCheck(const QStringList& values) {
    const QString v = values.value(0);
    return v == "81" || v == "82" || v == "83"
               ? QString()
               : QStringLiteral("Поколение платформы должно быть 81, 82 или 83: %1").arg(v);
}

} // namespace

const CommandSyntax& listSyntax() {
    static const CommandSyntax syntax = [] {
        Option generation = generationOption();
        generation.help = QStringLiteral("только дерево этого поколения (по умолчанию все три)");
        generation.missing = QStringLiteral("Не указано поколение платформы.");
        generation.check = listGenerationCheck;
        const Option filter = valued(
            QStringLiteral("--filter"), QStringLiteral("ТЕКСТ"),
            QStringLiteral("только базы, в названии, строке соединения или ID которых есть текст"),
            QStringLiteral("Не указан текст фильтра."));
        OptionForm form;
        form.options = {generation, filter, jsonOption(QStringLiteral("вывести деревья в JSON"))};
        return CommandSyntax{QStringLiteral("list"), {form}};
    }();
    return syntax;
}

namespace {

int runList(const QStringList& arguments) {
    ParsedOptions parsed;
    if (const int code = parseOptions(listSyntax(), listSyntax().forms.first(), arguments, &parsed);
        code >= 0)
        return code;
    const bool json = parsed.has(QStringLiteral("--json"));
    const bool single = parsed.has(QStringLiteral("--generation"));
    const std::vector<int> generations =
        single ? std::vector<int>{generationOf(parsed)}
               : std::vector<int>(catalogue::kGenerations.begin(), catalogue::kGenerations.end());
    const QString filter = parsed.value(QStringLiteral("--filter"));

    QString settingsError;
    const catalogue::CatalogueSettings settings = catalogue::ReadCatalogueSettings(&settingsError);
    int code = 0;
    if (!settingsError.isEmpty()) {
        // The lists are still shown, as the window would with its start-up states.
        printErr(
            QStringLiteral("Ошибка: %1 Используются настройки по умолчанию.\n").arg(settingsError));
        code = 1;
    }
    // The cache folders are measured in the background from the moment each list is read: the
    // trees are built and written while the walks run, and the sizes are filled in at the end.
    catalogue::CacheSizeWalks walks;
    const bool filtering = !catalogue::FilterQuery(filter).isEmpty();
    std::vector<FillResult> results;
    results.reserve(generations.size());
    TreesJson trees(!single);
    QHash<QString, std::shared_ptr<const catalogue::ListReadResult>> lists;
    for (int generation : generations) {
        catalogue::FillOptions options = catalogue::MakeFillOptions(generation, settings);
        options.measureCacheSizes = false;
        options.sizeWalks = &walks;
        // The generations usually share one list file: it is read once.
        std::shared_ptr<const catalogue::ListReadResult>& read = lists[options.listFile];
        if (!read)
            read = std::make_shared<const catalogue::ListReadResult>(
                catalogue::ReadListFile(options.listFile));
        options.listRead = read;
        FillResult& r = results.emplace_back(catalogue::TreeFill(options));
        if (filtering) {
            // The filter drops nodes: their sizes (and warnings) come first, as in a plain fill.
            catalogue::MeasurePendingSizes(r, &walks);
            applyFilter(r, filter);
        } else {
            catalogue::StartPendingSizes(r, walks);
        }
        if (json) {
            QSet<const TreeNode*> later;
            for (const catalogue::CacheSizeRequest& request : r.pendingSizes)
                later.insert(request.node);
            trees.add(r, tabCaption(r), later);
        }
    }
    QString text;
    for (FillResult& r : results) {
        catalogue::MeasurePendingSizes(r, &walks);
        if (!r.error.isEmpty()) {
            printErr(QStringLiteral("Ошибка: %1\n").arg(r.error));
            code = 1;
        }
        for (const QString& warning : r.warnings)
            printErr(QStringLiteral("Предупреждение: %1\n").arg(warning));
        if (!json)
            text += toText(r);
    }
    printOut(json ? trees.text() : text);
    return code;
}

} // namespace

int listCommand(const QStringList& arguments) {
    return runList(arguments);
}

} // namespace velmora::cli
