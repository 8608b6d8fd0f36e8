#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace velmora::catalogue {

// The match rule of the instant filter. An infobase matches when its caption, its connection
// string or its ID contains the filter text, compared without regard to letter case (Cyrillic
// and Latin alike) and with "ё" taken as "е". The values of passwords inside a connection string
// (Pwd, wsp) are never searched.

// The text in the form the filter compares: case-folded, composed, "ё" as "е".
QString FoldSearchText(const QString& text);
// The folded filter text of a field; empty (no filter) when the field holds only blanks.
QString FilterQuery(const QString& fieldText);
// What the filter searches for one infobase, folded once and kept for many keystrokes: the
// caption, the connection string without its secrets and the ID, kept apart so a match never
// spans two of them.
QString InfobaseSearchText(const QString& caption, const QString& connect, const QString& id);
// The rule for one infobase (the command line uses it); an empty query matches everything.
bool InfobaseMatches(const QString& fieldText, const QString& caption, const QString& connect,
                     const QString& id);

// Narrowing over a fixed list of search texts (InfobaseSearchText). A query that contains the
// previous one can only keep fewer entries, so only the entries still matching are looked at.
class SearchIndex {
public:
    // Takes the search texts of a fill; every entry matches until the first narrowing.
    void reset(std::vector<QString> texts);
    // Narrows to the entries containing a folded query (FilterQuery); an empty query keeps all.
    void narrow(const QString& query);

    int size() const { return static_cast<int>(offsets_.size()) - 1; }
    const QString& query() const { return query_; }
    bool isMatch(int entry) const { return match_[static_cast<std::size_t>(entry)] != 0; }
    // The matching entries in ascending order.
    const std::vector<int>& matches() const { return matches_; }
    // How many entries the last narrowing looked at (all of them unless it could build on the
    // query before it).
    int examined() const { return examined_; }

private:
    void matchAll();
    QStringView entryText(std::size_t entry) const;
    // Position in the query of its character that occurs least often in the texts.
    qsizetype rarestCharacter(const QString& query) const;
    // Sets found[entry] for every entry whose text contains the query, and where it is first.
    void markContaining(const QString& query, qsizetype anchor, std::vector<char>& found);

    // The texts one after another; entry i is [offsets_[i], offsets_[i + 1]).
    QString text_;
    std::vector<qsizetype> offsets_{0};
    QHash<char16_t, quint32> characterCounts_;
    std::vector<char> match_;
    std::vector<int> matches_;
    std::vector<qsizetype> firstAt_; // where a matching entry's text first holds the query
    QString query_;
    int examined_ = 0;
};

// The caption of a tab while the filter narrows it: the tab's own caption without its count,
// then the matches and the total ("1C:v8.3 (12)" gives "1C:v8.3 (4 из 12)", "История" gives
// "История (2 из 35)").
QString FilteredTabCaption(const QString& caption, int matches, int total);

} // namespace velmora::catalogue
