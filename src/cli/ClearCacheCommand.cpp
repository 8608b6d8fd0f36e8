// velmora clear-cache: clears caches the way the window's clearing commands do.
#include "Command.h"
#include "CommonOptions.h"
#include "TerminalSink.h"

#include "core/cache/CacheClearing.h"
#include "core/cache/ClearCommands.h"
#include "core/cache/DataFolders.h"
#include "core/catalogue/DataTree.h"
#include "core/catalogue/TreeFill.h"

namespace velmora::cli {

namespace {

// Clears the cache of one infobase, of all of them or of configurations no longer listed. The
// arguments choose a target, the target decides how the tree is filled, and a ClearRequest takes
// the tree, the cache folders and a TerminalView to the shared clearing functions. Those report
// back through the view, and their result becomes the exit code. The request holds plain pointers
// to the tree and the view, so both must live until the clearing has returned.
enum class Target { None, One, All, Removed };

// None is just the starting value: parse() replaces it with one of the other three whenever it
// succeeds.
struct ClearOptions {
    Target target = Target::None;
    QString id;
    int generation = 83;
    bool hard = false;
    bool yes = false;
};

} // namespace

const CommandSyntax& clearCacheSyntax() {
    static const CommandSyntax syntax = [] {
        const QString oneOf = QStringLiteral("Укажите одно из: --id ID, --all, --removed.");
        OptionForm form;
        form.options = {
            inGroup(idOption(), 1),
            inGroup(flag(QStringLiteral("--all"), QStringLiteral("все базы дерева поколения")), 1),
            inGroup(flag(QStringLiteral("--removed"),
                         QStringLiteral("кэш баз, которых уже нет в списке")),
                    1),
            generationOption(),
            flag(QStringLiteral("--hard"), QStringLiteral("жесткий режим очистки")),
            flag(QStringLiteral("--yes"), QStringLiteral("ответить «да» на вопросы"))};
        // The group is required, and parse() depends on that: it takes the absence of --id and
        // --all to mean --removed.
        form.groups = {{1, true, oneOf, oneOf}};
        return CommandSyntax{QStringLiteral("clear-cache"), {form}};
    }();
    return syntax;
}

namespace {

// Parses the arguments; returns -1 on success, else the exit code of a usage error.
int parse(const QStringList& args, ClearOptions* o) {
    ParsedOptions p;
    const CommandSyntax& syntax = clearCacheSyntax();
    if (const int code = parseOptions(syntax, syntax.forms.first(), args, &p); code >= 0)
        return code;
    o->target = p.has(QStringLiteral("--id"))    ? Target::One
                : p.has(QStringLiteral("--all")) ? Target::All
                                                 : Target::Removed;
    o->id = p.value(QStringLiteral("--id"));
    o->generation = generationOf(p);
    o->hard = p.has(QStringLiteral("--hard"));
    o->yes = p.has(QStringLiteral("--yes"));
    return -1;
}

// The terminal's side of the clearing commands: nodes go from the data tree, no pauses,
// progress on stderr, the balloon's text on stdout.
class TerminalView final : public cache::ClearingView {
public:
    explicit TerminalView(bool showProgress)
        : progress_(showProgress) {}

    void selectNode(catalogue::TreeNode*) override {}
    void removeNode(catalogue::TreeNode* node) override {
        // The index is asked for at the moment of removal, because earlier removals shift it: once
        // child 1 of three is gone, the former child 2 is child 1. A null node or one without a
        // parent is left alone.
        if (node && node->parent)
            node->parent->removeChild(static_cast<std::size_t>(node->indexInParent()));
    }
    bool pause(int) override { return true; }
    // Kept for the messages of setProgress; until this is called they would show a total of 0.
    void showProgress(int maximum) override { maximum_ = maximum; }
    void setProgress(int position) override {
        if (progress_)
            printErr(QStringLiteral("Очистка кэша: %1 из %2\n").arg(position).arg(maximum_));
    }
    // Folds the balloon into one line by trimming its lines and dropping blank ones: title T with
    // the lines A, an empty one and B prints as T: A B.
    void showBalloon(const QString& title, const QString& text, int) override {
        QStringList lines;
        for (const QString& line : terminalText(text).split('\n'))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        printOut(title + QStringLiteral(": ") + lines.join(' ') + '\n');
    }

private:
    bool progress_;
    int maximum_ = 0;
};

// The group is recognised by its connection text, not by its caption, and is looked for at the top
// level alone. Null means that the tree has no such group.
catalogue::TreeNode* removedGroup(catalogue::DataTree& tree) {
    for (const auto& node : tree.topLevel())
        if (node->record && node->record->CONNECT == QLatin1String(catalogue::kRemovedGroupConnect))
            return node.get();
    return nullptr;
}

} // namespace

int clearCacheCommand(const QStringList& arguments) {
    ClearOptions o;
    if (const int code = parse(arguments, &o); code >= 0)
        return code;

    // Starts from the stored catalogue settings, and the changes below must be made before
    // TreeFill reads them. Measuring cache sizes is turned off because this command doesn't show
    // the sizes held in the tree.
    catalogue::FillOptions options =
        catalogue::MakeFillOptions(o.generation, catalogue::ReadCatalogueSettings());
    options.measureCacheSizes = false;
    // "For all" clears the removed configurations the window would show; asking for them (or
    // for one of them by its name) finds them whatever the setting says.
    if (o.target != Target::All)
        options.showDelConfigs = true;
    catalogue::FillResult filled = catalogue::TreeFill(options);
    if (!filled.error.isEmpty()) {
        printErr(QStringLiteral("Ошибка: %1\n").arg(filled.error));
        return 1;
    }

    TerminalSink sink(o.yes);
    TerminalView view(o.target == Target::All);
    cache::ClearRequest request;
    request.tree = &filled.tree;
    request.view = &view;
    request.mode = o.hard ? cache::kHardClear : cache::kSoftClear;
    // Both folders are looked up for the generation the tree was filled with, so that the IDs and
    // the caches belong together.
    request.roaming = cache::GetV8UserDataFolder(o.generation, cache::kRoamingCache);
    request.local = cache::GetV8UserDataFolder(o.generation, cache::kLocalCache);
    // Nobody watches a selection move here, so no pauses are requested; the view's pause()
    // wouldn't wait either.
    request.pauseEach = 0;
    request.pauseRemoved = 0;

    cache::ClearResult result = cache::ClearResult::Nothing;
    switch (o.target) {
    case Target::All:
        result = cache::ClearCacheForAllConfigs(request, nullptr);
        break;
    case Target::Removed: {
        catalogue::TreeNode* group = removedGroup(filled.tree);
        // No group means there is nothing to clear, which counts as success.
        if (!group) {
            printOut(QStringLiteral("Кэшей удаленных конфигураций нет.\n"));
            return 0;
        }
        result = cache::ClearCacheForConfig(request, group);
        break;
    }
    // None can't arrive from parse(); it shares this branch so that the switch covers the whole
    // enum.
    case Target::One:
    case Target::None: {
        catalogue::TreeNode* node = catalogue::GetNodeByDataID(filled.tree, o.id);
        // A node at level 0 is refused like an unknown ID, so --id can't clear a whole top-level
        // branch.
        if (!node || node->level() == 0) {
            printErr(QStringLiteral("Не найдена информационная база (ID=%1)!\n").arg(o.id));
            return 1;
        }
        result = cache::ClearCacheForConfig(request, node);
        break;
    }
    }
    // A cache that needed no clearing counts as success; the remaining results, Nothing among
    // them, give 1.
    return result == cache::ClearResult::Done || result == cache::ClearResult::NotNeeded ? 0 : 1;
}

} // namespace velmora::cli
