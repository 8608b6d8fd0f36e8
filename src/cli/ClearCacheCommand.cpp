// velmora clear-cache: clears caches the way the window's clearing commands do.
#include "Command.h"
#include "TerminalSink.h"

#include "core/cache/CacheClearing.h"
#include "core/cache/ClearCommands.h"
#include "core/cache/DataFolders.h"
#include "core/catalogue/DataTree.h"
#include "core/catalogue/TreeFill.h"

namespace velmora::cli {

namespace {

enum class Target { None, One, All, Removed };

struct ClearOptions {
    Target target = Target::None;
    QString id;
    int generation = 83;
    bool hard = false;
    bool yes = false;
};

const char kUsage[] =
    "velmora clear-cache (--id ID | --all | --removed) [--generation 81|82|83] [--hard] [--yes]";

int usageError(const QString& text) {
    printErr(text + QStringLiteral("\nИспользование: ") + QString::fromUtf8(kUsage) + '\n');
    return 2;
}

bool setTarget(ClearOptions* o, Target target) {
    if (o->target != Target::None)
        return false;
    o->target = target;
    return true;
}

// Parses the arguments; returns -1 on success, else the exit code of a usage error.
int parse(const QStringList& args, ClearOptions* o) {
    const QString oneTarget = QStringLiteral("Укажите одно из: --id ID, --all, --removed.");
    for (int i = 0; i < args.size(); ++i) {
        const QString arg = args[i];
        const QString name = arg.section('=', 0, 0);
        if (arg == "--all" || arg == "--removed") {
            if (!setTarget(o, arg == "--all" ? Target::All : Target::Removed))
                return usageError(oneTarget);
        } else if (arg == "--hard") {
            o->hard = true;
        } else if (arg == "--yes") {
            o->yes = true;
        } else if (name == "--id") {
            if (arg.contains('='))
                o->id = arg.section('=', 1);
            else if (i + 1 < args.size())
                o->id = args[++i];
            else
                return usageError(QStringLiteral("Не указан ID информационной базы."));
            if (o->id.trimmed().isEmpty())
                return usageError(QStringLiteral("Не указан ID информационной базы."));
            if (!setTarget(o, Target::One))
                return usageError(oneTarget);
        } else if (name == "--generation") {
            const QString value = arg.contains('=') ? arg.section('=', 1) : args.value(++i);
            if (value != "81" && value != "82" && value != "83")
                return usageError(QStringLiteral("Поколение платформы должно быть 81, 82 или 83."));
            o->generation = value.toInt();
        } else {
            return usageError(QStringLiteral("Неизвестный параметр: %1").arg(arg));
        }
    }
    if (o->target == Target::None)
        return usageError(oneTarget);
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
        if (node && node->parent)
            node->parent->removeChild(static_cast<std::size_t>(node->indexInParent()));
    }
    bool pause(int) override { return true; }
    void showProgress(int maximum) override { maximum_ = maximum; }
    void setProgress(int position) override {
        if (progress_)
            printErr(QStringLiteral("Очистка кэша: %1 из %2\n").arg(position).arg(maximum_));
    }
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
    request.roaming = cache::GetV8UserDataFolder(o.generation, cache::kRoamingCache);
    request.local = cache::GetV8UserDataFolder(o.generation, cache::kLocalCache);
    request.pauseEach = 0;
    request.pauseRemoved = 0;

    cache::ClearResult result = cache::ClearResult::Nothing;
    switch (o.target) {
    case Target::All:
        result = cache::ClearCacheForAllConfigs(request, nullptr);
        break;
    case Target::Removed: {
        catalogue::TreeNode* group = removedGroup(filled.tree);
        if (!group) {
            printOut(QStringLiteral("Кэшей удаленных конфигураций нет.\n"));
            return 0;
        }
        result = cache::ClearCacheForConfig(request, group);
        break;
    }
    case Target::One:
    case Target::None: {
        catalogue::TreeNode* node = catalogue::GetNodeByDataID(filled.tree, o.id);
        if (!node || node->level() == 0) {
            printErr(QStringLiteral("Не найдена информационная база (ID=%1)!\n").arg(o.id));
            return 1;
        }
        result = cache::ClearCacheForConfig(request, node);
        break;
    }
    }
    return result == cache::ClearResult::Done || result == cache::ClearResult::NotNeeded ? 0 : 1;
}

} // namespace velmora::cli
