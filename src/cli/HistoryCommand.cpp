// velmora history: the run history as the window's history page lists it.
#include "Command.h"
#include "CommonOptions.h"
#include "JsonText.h"

#include "core/catalogue/Generation.h"
#include "core/catalogue/TreeFill.h"
#include "core/favorites/History.h"
#include "core/launch/ConnectionMask.h"
#include "core/text/TextDecoding.h"

#include <vector>

namespace velmora::cli {

namespace {

// A password stored in a connection string is never printed; it shows as "******".
QString toJson(const std::vector<favorites::HistoryRow>& rows) {
    QStringList items;
    for (const favorites::HistoryRow& row : rows)
        items << QStringLiteral("{\"caption\": %1, \"generation\": %2, \"lastRun\": %3, "
                                "\"connect\": %4, \"id\": %5}")
                     .arg(jsonString(row.caption))
                     .arg(row.generation)
                     .arg(jsonString(favorites::FormatHistoryDate(row.lastRun)),
                          jsonString(launch::MaskConnectionSecrets(row.connect)),
                          jsonString(row.id));
    // No rows give "[]", which is still valid JSON, whereas toText puts a sentence in place of an
    // empty list.
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QStringLiteral("]\n");
}

// Each run takes one line with its date, generation and caption. The connection string is not
// printed here, so only the JSON form has to mask it.
QString toText(const std::vector<favorites::HistoryRow>& rows) {
    QString out;
    for (const favorites::HistoryRow& row : rows)
        out += favorites::FormatHistoryDate(row.lastRun) + QStringLiteral("  ") +
               QString::number(row.generation) + QStringLiteral("  ") +
               text::visibleControls(row.caption) + QLatin1Char('\n');
    if (rows.empty())
        out = QStringLiteral("История запусков пуста.\n");
    return out;
}

} // namespace

const CommandSyntax& historySyntax() {
    // The lambda runs once, on the first call; later calls, whether for parsing, help or
    // completion, get the same object.
    static const CommandSyntax syntax = [] {
        OptionForm form;
        form.options = {jsonOption(QStringLiteral("вывести историю массивом JSON"))};
        return CommandSyntax{QStringLiteral("history"), {form}};
    }();
    return syntax;
}

int historyCommand(const QStringList& arguments) {
    ParsedOptions p;
    // A code of zero or more means stop and exit with it; a negative one means the arguments were
    // accepted and p can be read.
    if (const int code =
            parseOptions(historySyntax(), historySyntax().forms.first(), arguments, &p);
        code >= 0)
        return code;
    const bool json = p.has(QStringLiteral("--json"));

    QString settingsError;
    const catalogue::CatalogueSettings settings = catalogue::ReadCatalogueSettings(&settingsError);
    // Remembers a failure without stopping: the history that can be gathered is still printed, and
    // the exit code 1 tells a script that it may be incomplete.
    int code = 0;
    if (!settingsError.isEmpty()) {
        // The history is still shown, as the window would with its start-up states.
        printErr(
            QStringLiteral("Ошибка: %1 Используются настройки по умолчанию.\n").arg(settingsError));
        code = 1;
    }
    std::vector<catalogue::FillResult> fills;
    std::vector<favorites::GenerationTree> trees;
    fills.reserve(catalogue::kGenerations.size());
    for (int generation : catalogue::kGenerations) {
        catalogue::FillOptions options = catalogue::MakeFillOptions(generation, settings);
        options.measureCacheSizes = false; // the history shows no sizes
        fills.push_back(catalogue::TreeFill(options));
        // A generation with an error stays in fills, and the loop goes on to the others, so one
        // unreadable list does not hide the rest.
        if (!fills.back().error.isEmpty()) {
            printErr(QStringLiteral("Ошибка: %1\n").arg(fills.back().error));
            code = 1;
        }
    }
    // The tree pointers are taken only after the last push_back, since a growing vector would move
    // its elements and leave earlier pointers dangling. For the same reason fills must not change
    // until HistoryRows has returned.
    for (const catalogue::FillResult& fill : fills)
        trees.push_back({fill.generation, &fill.tree});
    const std::vector<favorites::HistoryRow> rows = favorites::HistoryRows(trees);
    // Only the result goes to stdout; the errors above went to stderr. With --json the output
    // therefore stays parseable even when the code is 1.
    printOut(json ? toJson(rows) : toText(rows));
    return code;
}

} // namespace velmora::cli
