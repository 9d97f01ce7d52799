/*
 * Draws one competitor's header fields and a fixed grid of marks and sums, whose rows come from
 * rol::MarksViewContents for that competitor's record. The constructor fixes every column width
 * and the grid's outer size, with both scroll bars off, so all rows and columns always show. It
 * then draws the headers once. updateForm rewrites the headers each time, but it fills labels and
 * cells only for a competitor number between 1 and the skater count. Cells are created the first
 * time they are drawn and reused afterwards; only their texts change, and a custom delegate paints
 * them unshortened.
 */
#include "CRinkscore/marks/TMarksPanel.h"

#include "CRinkscore/forms/TFormSelectCompetitor.h"
#include "CRinkscore/forms/rolgrid.h"
#include "CRinkscore/forms/roltextedge.h"
#include "model/competition/rolcompetition.h"
#include "model/entry/rolmarksview.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Widths in pixels of the number, judge and sum columns; the caption and flag widths come from the
// constructor.
constexpr int kNoWidth = 30;
constexpr int kJudgeWidth = 48;
constexpr int kSumWidth = 56;

QLabel *makeLabel(QWidget *parent, const char *pszName)
{
    auto *p = new QLabel(parent);
    p->setObjectName(pszName);
    // Selectable, so that names and nations can be copied out.
    p->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return p;
}

QString recordText(const char *pField, std::size_t size)
{
    // Names and nations sit in fixed-size char fields; only the length fieldLen finds within size
    // bytes is taken.
    return rol::recordTextToWidget(std::string(pField, rol::fieldLen(pField, size)));
}

// Cells are narrow for the widest sums; text is drawn whole, 1 pixel from
// the edges, never shortened with an ellipsis.
class TMarksGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Fills the item's own background, or the palette base when it has none, then draws the text
    // in the item's colour, or the palette text colour.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const QVariant background = index.data(Qt::BackgroundRole);
        painter->fillRect(option.rect, background.canConvert<QBrush>() ? background.value<QBrush>()
                                                                       : option.palette.brush(QPalette::Base));
        const QVariant foreground = index.data(Qt::ForegroundRole);
        painter->setPen(foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color()
                                                        : option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        // An item without an alignment gives 0, which falls back to left and vertically centred.
        const int align = index.data(Qt::TextAlignmentRole).toInt();
        // The clip cuts text that is wider than the cell at its edge, instead of letting it run
        // into the next cell.
        painter->setClipRect(option.rect);
        painter->drawText(option.rect.adjusted(1, 0, -1, 0), align ? align : int(Qt::AlignLeft | Qt::AlignVCenter),
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

TMarksPanel::TMarksPanel(int iCaptionWidth, int iFlagWidth, QWidget *parent)
    : QWidget(parent)
    , m_iCaptionWidth(iCaptionWidth)
    , m_iFlagWidth(iFlagWidth)
{
    Label2 = makeLabel(this, "Label2");
    Label3 = makeLabel(this, "Label3");
    Label4 = makeLabel(this, "Label4");
    Label5 = makeLabel(this, "Label5");
    Label6 = makeLabel(this, "Label6");
    Label7 = makeLabel(this, "Label7");
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Choose a competitor"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);

    StringGrid1 = new QTableWidget(MARKS_VIEW_ROWS, MARKS_VIEW_COLUMNS, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->verticalHeader()->setVisible(false);
    // Display only: no editing, no selection and no tab stops inside the grid.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setItemDelegate(new TMarksGridDelegate(StringGrid1));
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->horizontalHeader()->setMinimumSectionSize(4);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    // A narrow face, so that the captions fit their column and a sum of nine
    // judges (" 90.000") its 48 pixels.
    QFont font = StringGrid1->font();
    font.setFamily(QStringLiteral("Liberation Sans Narrow"));
    // Caps the size at 9 points: a 10-point font becomes 9, and an 8-point one stays 8.
    font.setPointSizeF(font.pointSizeF() > 9 ? 9 : font.pointSizeF());
    StringGrid1->setFont(font);
    // Starts from both frame edges and adds each column: with 86 and 12 for caption and flag,
    // 30+86+12+56 = 184 plus 48 per judge column.
    int iWidth = 2 * StringGrid1->frameWidth();
    for (int c = 0; c < MARKS_VIEW_COLUMNS; ++c) {
        const int w = c == MV_COL_NO        ? kNoWidth
                      : c == MV_COL_CAPTION ? m_iCaptionWidth
                      : c == MV_COL_FLAG    ? m_iFlagWidth
                      : c == MV_COL_SUM     ? kSumWidth
                                            : kJudgeWidth;
        StringGrid1->setColumnWidth(c, w);
        iWidth += w;
    }
    // Header height plus 20 pixels per row, matching the default row height set above; if one
    // changes, the other must follow, or rows get cut off with no scroll bar.
    StringGrid1->setFixedSize(iWidth, StringGrid1->horizontalHeader()->sizeHint().height() + MARKS_VIEW_ROWS * 20 +
                                          2 * StringGrid1->frameWidth());

    auto *pHeader = new QGridLayout;
    pHeader->addWidget(new QLabel(QStringLiteral("No.:"), this), 0, 0);
    pHeader->addWidget(Label2, 0, 1);
    pHeader->addWidget(SpeedButton1, 0, 2);
    pHeader->addWidget(Label3, 0, 3);
    pHeader->addWidget(Label5, 0, 4);
    pHeader->addWidget(Label4, 1, 3);
    pHeader->addWidget(Label6, 1, 4);
    pHeader->addWidget(Label7, 1, 1);
    pHeader->setColumnMinimumWidth(1, 30);
    pHeader->setColumnStretch(3, 1);
    pHeader->setColumnMinimumWidth(4, 50);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pHeader);
    pLayout->addWidget(StringGrid1);
    pLayout->addStretch();

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { seek(); });
    // No competition is set yet, so this draws only the column headers.
    updateForm();
}

int TMarksPanel::competitorCount() const
{
    // 0 without a competition, which makes any competitor number fail the range check in
    // updateForm.
    if (!m_pComp)
        return 0;
    return m_pComp->data().cntSkater;
}

TFormSelectCompetitor *TMarksPanel::selectCompetitorDialog()
{
    // Made on first use and kept; its parent is the panel, so Qt deletes it with the panel.
    if (!m_pSelect)
        m_pSelect = new TFormSelectCompetitor(this);
    return m_pSelect;
}

bool TMarksPanel::seek()
{
    if (!m_pComp)
        return false;
    const int n = selectCompetitorDialog()->chooseCompetitor(m_pComp);
    // A result below 1 means no choice: the number and the view stay as they were.
    if (n < 1)
        return false;
    m_iCompetitor = n;
    updateForm();
    return true;
}

void TMarksPanel::updateForm()
{
    debugPrint("TFormGDS::updateForm: \n");
    // Rewritten on every call; setHorizontalHeaderItem deletes the header item it replaces.
    for (int c = 0; c < MARKS_VIEW_COLUMNS; ++c) {
        auto *pItem = new QTableWidgetItem(QString::fromLatin1(rol::MarksViewColumnTitle(c)));
        pItem->setTextAlignment(c <= MV_COL_CAPTION ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
        StringGrid1->setHorizontalHeaderItem(c, pItem);
    }
    const int cntSkater = competitorCount();
    // Out of range returns early, so the labels and cells keep the previous competitor's texts.
    if (!m_pComp || m_iCompetitor < 1 || m_iCompetitor > cntSkater)
        return;
    const KDA &kda = m_pComp->data();
    const Teilnehmer *pTene = m_pComp->competitors();
    const Teilnehmer &rec = pTene[m_iCompetitor - 1];
    // Every kind except singles and solo dance has a second skater; for those two kinds the second
    // name and nation are blanked.
    const bool bTwo = kda.Wettbewerb != CK_Single && kda.Wettbewerb != CK_SoloDance;
    Label2->setText(QString::number(m_iCompetitor));
    Label3->setText(recordText(rec.szName[0], SZ_PERSON_NAME));
    Label5->setText(recordText(rec.szNation[0], SZ_NATION));
    Label4->setText(bTwo ? recordText(rec.szName[1], SZ_PERSON_NAME) : QString());
    Label6->setText(bTwo ? recordText(rec.szNation[1], SZ_NATION) : QString());
    Label7->clear();

    const MarksViewRows rows = rol::MarksViewContents(kda, rec);
    for (int r = 0; r < MARKS_VIEW_ROWS; ++r) {
        // The highlight test takes a row number counted from 1.
        const bool bHigh = rol::IsMarksViewHighlighted(r + 1);
        for (int c = 0; c < MARKS_VIEW_COLUMNS; ++c) {
            QTableWidgetItem *pItem = StringGrid1->item(r, c);
            // Colours and alignment are set only when a cell is first created, so a row's
            // highlight depends on its position alone.
            if (!pItem) {
                pItem = new QTableWidgetItem;
                pItem->setFlags(Qt::ItemIsEnabled);
                pItem->setTextAlignment(c <= MV_COL_CAPTION ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
                if (bHigh) {
                    pItem->setBackground(QBrush(rol::HighlightedRowBackground()));
                    pItem->setForeground(QBrush(rol::HighlightedRowText()));
                }
                StringGrid1->setItem(r, c, pItem);
            }
            pItem->setText(rol::recordTextToWidget(rows[r][c]));
            // The caption column may be too narrow for its text, so the whole caption also shows
            // as a tool tip.
            if (c == MV_COL_CAPTION)
                pItem->setToolTip(pItem->text());
        }
    }
}
