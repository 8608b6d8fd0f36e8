#include "Command.h"
#include "CommonOptions.h"
#include "JsonText.h"

#include "core/cache/FormatByteSize.h"
#include "core/catalogue/Generation.h"
#include "core/catalogue/TreeFill.h"
#include "core/catalogue/TreeFilter.h"
#include "core/launch/ConnectionMask.h"
#include "core/text/TextDecoding.h"

#include <vector>

namespace velmora::cli {

namespace {

using catalogue::FillResult;
using catalogue::TreeNode;

// A password stored in a connection string (Pwd, wsp) is never printed; it shows as "******".
QString jsonRecord(const catalogue::TMyRec& rec) {
    const QString date =
        catalogue::isZeroOrEarlier(rec.LASTDATE)
            ? QStringLiteral("null")
            : jsonString(rec.LASTDATE.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    return QStringLiteral("{\"DBFolder\": %1, \"DBID\": %2, \"CONNECT\": %3, \"VERSION\": %4, "
                          "\"BASESIZE\": %5, \"CASHESIZE\": %6, \"LASTDATE\": %7}")
        .arg(jsonString(rec.DBFolder), jsonString(rec.DBID),
             jsonString(launch::MaskConnectionSecrets(rec.CONNECT)), jsonString(rec.VERSION),
             QString::number(rec.BASESIZE), QString::number(rec.CASHESIZE), date);
}

void jsonNodes(const std::vector<std::unique_ptr<TreeNode>>& nodes, QString& out) {
    out += QLatin1Char('[');
    bool first = true;
    for (const auto& node : nodes) {
        if (!first)
            out += QLatin1String(", ");
        first = false;
        out += QStringLiteral("{\"caption\": %1, \"picture\": %2, \"bold\": %3, \"record\": %4, "
                              "\"children\": ")
                   .arg(jsonString(node->caption))
                   .arg(node->picture)
                   .arg(node->bold ? QLatin1String("true") : QLatin1String("false"),
                        node->record ? jsonRecord(*node->record) : QStringLiteral("null"));
        jsonNodes(node->children, out);
        out += QLatin1Char('}');
    }
    out += QLatin1Char(']');
}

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

QString toJson(const FillResult& r) {
    QString out = QStringLiteral("{\"generation\": %1, \"listFile\": %2, \"tabCaption\": %3, "
                                 "\"nodes\": ")
                      .arg(r.generation)
                      .arg(jsonString(r.listFile), jsonString(tabCaption(r)));
    jsonNodes(r.tree.topLevel(), out);
    out += QLatin1Char('}');
    return out;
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
    QStringList documents;
    QString text;
    for (int generation : generations) {
        FillResult r = catalogue::TreeFill(catalogue::MakeFillOptions(generation, settings));
        applyFilter(r, filter);
        if (!r.error.isEmpty()) {
            printErr(QStringLiteral("Ошибка: %1\n").arg(r.error));
            code = 1;
        }
        for (const QString& warning : r.warnings)
            printErr(QStringLiteral("Предупреждение: %1\n").arg(warning));
        if (json)
            documents << toJson(r);
        else
            text += toText(r);
    }
    if (json)
        printOut(
            (single ? documents.first()
                    : QLatin1Char('[') + documents.join(QStringLiteral(", ")) + QLatin1Char(']')) +
            QLatin1Char('\n'));
    else
        printOut(text);
    return code;
}

} // namespace

int listCommand(const QStringList& arguments) {
    return runList(arguments);
}

} // namespace velmora::cli
