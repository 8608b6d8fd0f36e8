#pragma once

#include <QObject>

class QAbstractItemView;
#include <QString>

namespace velmora::gui {

// A list the instant filter narrows: a generation's tree or the run history.
class FilterTarget : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Shows only what matches the filter field's text; an empty text shows everything again.
    virtual void applyFilter(const QString& fieldText) = 0;
    // Matching infobases and all of them, for the tab caption while the filter is on.
    virtual int matchCount() const = 0;
    virtual int totalCount() const = 0;
    // The view the list is shown in (for the line that nothing matches); null without one.
    virtual QAbstractItemView* itemView() const { return nullptr; }
    // True while the view shows no row at all.
    virtual bool showsNothing() const { return false; }
    // Selects the first row shown, for the keyboard going from the field into the matches.
    virtual void selectFirstMatch() {}

signals:
    // The list was rebuilt while the filter was on and is narrowed again: the counts changed.
    void countsChanged();
};

} // namespace velmora::gui
