// velmora favorite: adds an infobase to the favorites of its generation or removes it, as the
// tree menu's item does.
#include "Command.h"
#include "CommonOptions.h"

#include "core/catalogue/TreeFill.h"
#include "core/favorites/Favorites.h"
#include "core/ini/IniFile.h"
#include "core/settings/Blank.h"
#include "core/settings/SettingsLocation.h"
#include "core/settings/StartupFiles.h"
#include "core/text/TextDecoding.h"

namespace velmora::cli {

namespace {

struct FavoriteOptions {
    QString id;
    int generation = 83; // as for velmora run
    bool remove = false;
};

} // namespace

const CommandSyntax& favoriteSyntax() {
    static const CommandSyntax syntax = [] {
        OptionForm form;
        form.options = {
            requiredIdOption(), generationOption(),
            flag(QStringLiteral("--remove"), QStringLiteral("убрать базу из избранного"))};
        return CommandSyntax{QStringLiteral("favorite"), {form}};
    }();
    return syntax;
}

namespace {

// Parses the arguments; returns -1 on success, else the exit code of a usage error.
int parse(const QStringList& args, FavoriteOptions* o) {
    ParsedOptions p;
    if (const int code = parseOptions(favoriteSyntax(), favoriteSyntax().forms.first(), args, &p);
        code >= 0)
        return code;
    o->id = p.value(QStringLiteral("--id"));
    o->generation = generationOf(p);
    o->remove = p.has(QStringLiteral("--remove"));
    return -1;
}

} // namespace

int favoriteCommand(const QStringList& arguments) {
    FavoriteOptions o;
    if (const int code = parse(arguments, &o); code >= 0)
        return code;

    catalogue::FillResult filled = catalogue::FillGeneration(o.generation, false);
    if (!filled.error.isEmpty()) {
        printErr(QStringLiteral("Ошибка: %1\n").arg(filled.error));
        return 1;
    }
    const catalogue::TreeNode* node = favorites::FindInfobaseNode(filled.tree, o.id);
    // A group (the list's folders, the removed-configurations group) is never a favorite, neither
    // to add nor to remove.
    if (node && (node->level() < 1 || !node->record || settings::IsBlank(node->record->CONNECT) ||
                 node->record->CONNECT == QLatin1String(catalogue::kRemovedGroupConnect))) {
        printErr(QStringLiteral("Выберите конфигурцаию!\n"));
        return 1;
    }

    settings::PrepareSettingsFolder();
    ini::IniFile file(settings::GetSettingsFile(o.generation));
    if (file.readFailed()) {
        printErr(QStringLiteral("Избранное не изменено: %1\n").arg(file.readError()));
        return 1;
    }
    // Removing works from the stored keys alone: the favorite of an infobase that has left the
    // list can still be removed.
    if (!node && !(o.remove && favorites::IsStoredFavorite(file, o.id))) {
        printErr(QStringLiteral("Не найдена информационная база (ID=%1)!\n").arg(o.id));
        return 1;
    }
    const favorites::FavoriteChange change =
        o.remove ? favorites::RemoveFavorite(file, o.id) : favorites::AddFavorite(file, node);
    switch (change) {
    case favorites::FavoriteChange::IsGroup:
        printErr(QStringLiteral("Выберите конфигурцаию!\n"));
        return 1;
    case favorites::FavoriteChange::IsRemoved:
        printErr(QString::fromUtf8(favorites::kRemovedNoFavoriteText) + QLatin1Char('\n'));
        return 1;
    case favorites::FavoriteChange::None:
        printOut(QStringLiteral("Информационная база (ID=%1) не в избранном.\n").arg(o.id));
        return 0;
    default:
        break;
    }
    QString error;
    if (!file.save(&error)) {
        printErr(QStringLiteral("Не удалось сохранить избранное в файл %1:\n%2\n")
                     .arg(file.fileName(), error));
        return 1;
    }
    if (change == favorites::FavoriteChange::Added)
        printOut(QStringLiteral("Добавлено в избранное: %1\n")
                     .arg(text::visibleControls(node->caption)));
    else
        printOut(QStringLiteral("Удалено из избранного (ID=%1).\n").arg(o.id));
    return 0;
}

} // namespace velmora::cli
