#include "core/catalogue/InfobaseFilter.h"
#include "core/catalogue/HistoryFilter.h"
#include "core/catalogue/TreeFill.h"
#include "core/catalogue/TreeFilter.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora::catalogue;

namespace {

// ---- The match rule --------------------------------------------------------------------------

struct MatchCase {
    const char* query;
    const char* caption;
    const char* connect;
    const char* id;
    bool matches;
};

class InfobaseMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(InfobaseMatchTest, FollowsTheRule) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(InfobaseMatches(QString::fromUtf8(c.query), QString::fromUtf8(c.caption),
                              QString::fromUtf8(c.connect), QString::fromUtf8(c.id)),
              c.matches)
        << c.query;
}

constexpr char kFile[] = R"(File="/srv/bases/buh";)";
constexpr char kServer[] = R"(Srvr="srv1c";Ref="zup";Usr="ivanov";Pwd="Sekret;12";)";
constexpr char kWeb[] = R"(ws="http://h/b";wsn="petrov";wsp="Tajna";)";
constexpr char kId[] = "6f1c2d3e-0000-4000-8000-00000000abcd";

INSTANTIATE_TEST_SUITE_P(
    Table, InfobaseMatchTest,
    ::testing::Values(
        // case, Cyrillic and Latin
        MatchCase{"бухг", "Бухгалтерия предприятия", kFile, kId, true},
        MatchCase{"БУХГ", "бухгалтерия предприятия", kFile, kId, true},
        MatchCase{"ПрЕдПрИяТиЯ", "Бухгалтерия предприятия", kFile, kId, true},
        MatchCase{"demo", "DEMO Торговля", kFile, kId, true},
        MatchCase{"Торговля 11", "Торговля 10", kFile, kId, false},
        // ё and е either way
        MatchCase{"ёлка", "Елка и шары", kFile, kId, true},
        MatchCase{"елка", "Ёлка и шары", kFile, kId, true},
        MatchCase{"ЕЛКА", "ёлка", kFile, kId, true}, MatchCase{"ёлка", "ЁЛКА", kFile, kId, true},
        MatchCase{"елка", "йлка", kFile, kId, false},
        // connection string and ID
        MatchCase{"/srv/bases", "Бухгалтерия", kFile, kId, true},
        MatchCase{"SRV1C", "Зарплата", kServer, kId, true},
        MatchCase{"ivanov", "Зарплата", kServer, kId, true},
        MatchCase{"00abcd", "Зарплата", kServer, kId, true},
        MatchCase{"6F1C2D3E", "Зарплата", kServer, kId, true},
        // passwords never match, whatever is around them
        MatchCase{"sekret", "Зарплата", kServer, kId, false},
        MatchCase{"Sekret;12", "Зарплата", kServer, kId, false},
        MatchCase{"pwd=\"s", "Зарплата", kServer, kId, false},
        MatchCase{"12", "Зарплата", kServer, kId, false},
        MatchCase{"tajna", "Сайт", kWeb, kId, false}, MatchCase{"petrov", "Сайт", kWeb, kId, true},
        // no match across the caption, the connection and the ID
        MatchCase{"предприятияfile", "Бухгалтерия предприятия", kFile, kId, false},
        MatchCase{"buh\";6f1c", "Бухгалтерия", kFile, kId, false},
        // an empty or blank field filters nothing
        MatchCase{"", "Бухгалтерия", kFile, kId, true},
        MatchCase{"   ", "Бухгалтерия", kFile, kId, true}));

TEST(InfobaseFilter, FoldsCaseAndYo) {
    EXPECT_EQ(FoldSearchText(QStringLiteral("ЁжИК Ёж ёж Demo")), QStringLiteral("ежик еж еж demo"));
    // A decomposed ё (е and a combining diaeresis) is an ё as well.
    EXPECT_EQ(FoldSearchText(QStringLiteral("Е\u0308лка")), QStringLiteral("елка"));
    EXPECT_TRUE(FilterQuery(QStringLiteral(" \t ")).isEmpty());
    EXPECT_EQ(FilterQuery(QStringLiteral(" база ")), QStringLiteral(" база "));
}

TEST(InfobaseFilter, NarrowsWithinThePreviousMatchesWhenTheTextGrows) {
    SearchIndex index;
    index.reset({InfobaseSearchText("Бухгалтерия", "", "1"), InfobaseSearchText("Буфет", "", "2"),
                 InfobaseSearchText("Зарплата", "", "3"), InfobaseSearchText("Бух 2", "", "4")});
    index.narrow(FilterQuery("бу"));
    EXPECT_EQ(index.matches(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(index.examined(), 4);
    index.narrow(FilterQuery("бух"));
    EXPECT_EQ(index.matches(), (std::vector<int>{0, 3}));
    EXPECT_EQ(index.examined(), 3); // only the three that matched "бу"
    index.narrow(FilterQuery("бухг"));
    EXPECT_EQ(index.matches(), (std::vector<int>{0}));
    EXPECT_EQ(index.examined(), 2);
    // A shorter text looks at everything again.
    index.narrow(FilterQuery("а"));
    EXPECT_EQ(index.matches(), (std::vector<int>{0, 2}));
    EXPECT_EQ(index.examined(), 4);
    EXPECT_FALSE(index.isMatch(1));
    index.narrow(QString());
    EXPECT_EQ(index.matches(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(index.isMatch(1));
}

// The narrowing finds exactly the texts that contain the query, wherever the query's first
// character occurs (repeated, overlapping, at the very end, past the point where the query no
// longer fits, never across two texts), growing at either end and starting afresh.
TEST(InfobaseFilter, NarrowingFindsExactlyTheTextsThatContainTheQuery) {
    const std::vector<QString> texts = {QStringLiteral("aaab"),
                                        QStringLiteral("abab"),
                                        QStringLiteral("ab"),
                                        QStringLiteral("b"),
                                        QStringLiteral("aabaab"),
                                        QStringLiteral("xaba"),
                                        QStringLiteral("база 9\u0001srvr=\"s9\"\u0001id9"),
                                        QStringLiteral("база 99"),
                                        QStringLiteral("9 база"),
                                        QStringLiteral(""),
                                        QStringLiteral("ба ба база"),
                                        QStringLiteral("a\U0001F600b"),
                                        QStringLiteral("\U0001F600"),
                                        QStringLiteral("zzzzab")};
    const char* const queries[] = {
        "a",           "aa",     "aab", "aaab", "aaaab", "ab",  "aba",        "b",
        "баз",         "база 9", "9",   " ",    "ба б",  "zab", "\U0001F600", "a\U0001F600",
        "\U0001F600b", "bb",     "q",   "abq",  "2b",    "abb", "9б",         "ab\U0001F600"};
    SearchIndex index;
    index.reset(texts);
    for (const char* query : queries) {
        // Each query from scratch and grown by a character at its end or at its start.
        const QString q = QString::fromUtf8(query);
        for (const QString& before : {QString(), q.left(q.size() - 1), q.mid(1)}) {
            index.narrow(before);
            index.narrow(q);
            std::vector<int> expected;
            for (int i = 0; i < static_cast<int>(texts.size()); ++i)
                if (texts[static_cast<std::size_t>(i)].contains(q))
                    expected.push_back(i);
            EXPECT_EQ(index.matches(), expected)
                << query << " after \"" << before.toStdString() << '"';
            for (int i = 0; i < index.size(); ++i)
                EXPECT_EQ(index.isMatch(i), std::count(expected.begin(), expected.end(), i) == 1)
                    << query << ' ' << i;
        }
    }
}

TEST(InfobaseFilter, FilteredTabCaption) {
    EXPECT_EQ(FilteredTabCaption("1C:v8.3 (120)", 4, 120), QStringLiteral("1C:v8.3 (4 из 120)"));
    EXPECT_EQ(FilteredTabCaption("1C:8.3", 0, 0), QStringLiteral("1C:8.3 (0 из 0)"));
    EXPECT_EQ(FilteredTabCaption("История", 0, 7), QStringLiteral("История (0 из 7)"));
}

// ---- The tree ----------------------------------------------------------------------------

TreeNode* infobase(TreeNode* parent, const QString& caption, const QString& id,
                   const QString& connect = QStringLiteral("File=\"/b\";"),
                   int picture = PictureInfobase) {
    TreeNode* node = parent->addChild(caption, picture);
    node->record = TMyRec();
    node->record->DBID = id;
    node->record->CONNECT = connect;
    return node;
}

TreeNode* group(TreeNode* parent, const QString& caption) {
    TreeNode* node = parent->addChild(caption, PictureGroup);
    node->record = TMyRec();
    node->record->DBID = caption;
    return node;
}

// The tree a fill of 8.3 gives: favorites, the list root with groups, removed configurations.
class TreeFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        TreeNode& top = tree.root();
        favorites = top.addChild(kFavoritesCaption, PictureFavorites);
        favorite = infobase(favorites, "Моя бухгалтерия", "id-buh", kBuh, PictureFavorite);
        root = top.addChild("Информационные базы (83)", PictureGroup);
        office = group(root, "Отдел");
        sub = group(office, "Склад");
        stock = infobase(sub, "Склад Ёлки", "id-stock");
        buh = infobase(office, "Бухгалтерия", "id-buh", kBuh);
        zup = infobase(root, "Зарплата", "id-zup",
                       QStringLiteral(R"(Srvr="srv";Ref="zup";Pwd="склад";)"));
        removed = top.addChild(kRemovedCaption, PictureRemovedGroup);
        removed->record = TMyRec();
        removed->record->DBID = kRemovedGroupId;
        removed->record->CONNECT = kRemovedGroupConnect;
        orphan = infobase(removed, "guid-orphan", "guid-orphan", kRemovedConfigConnect);
        filter.index(tree);
    }

    // The nodes shown for a text, in tree order.
    std::vector<const TreeNode*> shownFor(const QString& text) {
        filter.apply(text);
        std::vector<const TreeNode*> shown;
        for (int i = 0; i < static_cast<int>(filter.nodes().size()); ++i)
            if (filter.isShown(i))
                shown.push_back(filter.nodes()[static_cast<std::size_t>(i)]);
        return shown;
    }

    static constexpr const char* kBuh = R"(File="/srv/buh";Usr="u";Pwd="secret";)";
    DataTree tree;
    TreeFilter filter;
    TreeNode* favorites = nullptr;
    TreeNode* favorite = nullptr;
    TreeNode* root = nullptr;
    TreeNode* office = nullptr;
    TreeNode* sub = nullptr;
    TreeNode* stock = nullptr;
    TreeNode* buh = nullptr;
    TreeNode* zup = nullptr;
    TreeNode* removed = nullptr;
    TreeNode* orphan = nullptr;
};

using Shown = std::vector<const TreeNode*>;

TEST_F(TreeFilterTest, KeepsTheGroupsOfMatchingInfobases) {
    EXPECT_EQ(shownFor("елки"), (Shown{root, office, sub, stock}));
    EXPECT_EQ(filter.matchCount(), 1);
    EXPECT_EQ(filter.totalCount(), 3);
    // A group's own name does not match: only infobases do.
    EXPECT_EQ(shownFor("отдел"), Shown{});
    EXPECT_EQ(filter.matchCount(), 0);
}

TEST_F(TreeFilterTest, FavoritesAndRemovedConfigurationsMatchToo) {
    // The favorite and its infobase both match by the connection; only the list counts.
    EXPECT_EQ(shownFor("/SRV/BUH"), (Shown{favorites, favorite, root, office, buh}));
    EXPECT_EQ(filter.matchCount(), 1);
    // By ID: the favorite shares its infobase's ID.
    EXPECT_EQ(shownFor("id-buh"), (Shown{favorites, favorite, root, office, buh}));
    // A removed configuration by its folder name, not by its note.
    EXPECT_EQ(shownFor("orphan"), (Shown{removed, orphan}));
    EXPECT_EQ(filter.matchCount(), 0);
    EXPECT_EQ(shownFor("удалена"), Shown{});
}

TEST_F(TreeFilterTest, PasswordsNeverMatch) {
    // "склад" is Зарплата's password and Склад's caption: only Склад is shown.
    EXPECT_EQ(shownFor("склад"), (Shown{root, office, sub, stock}));
    EXPECT_EQ(shownFor("secret"), Shown{});
}

TEST_F(TreeFilterTest, EmptyTextShowsEverythingAgain) {
    shownFor("зарп");
    EXPECT_TRUE(filter.active());
    EXPECT_EQ(shownFor(""),
              (Shown{favorites, favorite, root, office, sub, stock, buh, zup, removed, orphan}));
    EXPECT_FALSE(filter.active());
    EXPECT_EQ(filter.matchCount(), 3);
}

TEST_F(TreeFilterTest, ReportsOnlyTheChangesTheViewNeeds) {
    auto changes = filter.apply("зарп");
    // Hidden: the favorites group, the group Отдел and the removed group, not what is below them.
    std::vector<std::pair<const TreeNode*, bool>> got;
    for (const auto& c : changes)
        got.emplace_back(c.node, c.shown);
    EXPECT_EQ(got, (std::vector<std::pair<const TreeNode*, bool>>{
                       {favorites, false}, {office, false}, {removed, false}}));
    // One more character that keeps the same match changes nothing.
    EXPECT_TRUE(filter.apply("зарпл").empty());
    // Back to everything: the hidden parents come back; their children never changed.
    changes = filter.apply("");
    got.clear();
    for (const auto& c : changes)
        got.emplace_back(c.node, c.shown);
    EXPECT_EQ(got, (std::vector<std::pair<const TreeNode*, bool>>{
                       {favorites, true}, {office, true}, {removed, true}}));
    // A child hidden while its parent was shown is shown again when the text is cleared.
    filter.apply("бухг");
    changes = filter.apply("");
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(),
                            [&](const auto& c) { return c.node == sub && c.shown; }));
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(),
                            [&](const auto& c) { return c.node == zup && c.shown; }));
}

TEST_F(TreeFilterTest, ParentsAreTheNodesWithChildrenInTreeOrder) {
    std::vector<const TreeNode*> parents;
    for (const int position : filter.parents())
        parents.push_back(filter.nodes()[static_cast<std::size_t>(position)]);
    EXPECT_EQ(parents, (Shown{favorites, root, office, sub, removed}));
    // A group that lost its last member is no longer one after the next reading.
    favorites->removeChild(0);
    filter.index(tree);
    parents.clear();
    for (const int position : filter.parents())
        parents.push_back(filter.nodes()[static_cast<std::size_t>(position)]);
    EXPECT_EQ(parents, (Shown{root, office, sub, removed}));
}

TEST_F(TreeFilterTest, AllGivesEveryNodeItsState) {
    filter.apply("зарп");
    const auto changes = filter.all();
    ASSERT_EQ(changes.size(), filter.nodes().size());
    for (std::size_t i = 0; i < changes.size(); ++i)
        EXPECT_EQ(changes[i].shown, filter.isShown(static_cast<int>(i)));
}

// ---- The history -------------------------------------------------------------------------

TEST(HistoryFilter, NarrowsTheRowsByTheSameRule) {
    HistoryFilter filter;
    filter.index({{"Бухгалтерия", R"(File="/srv/buh";)", "id-1"},
                  {"Зарплата", R"(Srvr="s";Ref="z";Pwd="бух";)", "id-2"},
                  {"Ёлки", R"(File="/srv/elki";)", "id-3"}});
    auto changes = filter.apply("БУХ");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].row, 1); // its password is not searched
    EXPECT_FALSE(changes[0].shown);
    EXPECT_EQ(changes[1].row, 2);
    EXPECT_EQ(filter.matchCount(), 1);
    EXPECT_EQ(filter.totalCount(), 3);
    EXPECT_TRUE(filter.isShown(0));
    changes = filter.apply("елки");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].row, 0);
    EXPECT_FALSE(changes[0].shown);
    EXPECT_EQ(changes[1].row, 2);
    EXPECT_TRUE(changes[1].shown);
    EXPECT_TRUE(filter.apply("id-3").empty());
    changes = filter.apply("");
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FALSE(filter.active());
    EXPECT_EQ(filter.matchCount(), 3);
}

} // namespace
