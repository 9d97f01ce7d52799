/*
 * This is the mark input page for one part of a competition. setUp configures it for a competition
 * and part, and fillForm proposes the next competitor and shows the stored marks. m_lines holds
 * every field's text, value and cursor, and the QLineEdits only mirror it through redrawLine. Keys
 * reach the page through eventFilter and EvKeyDown, which pass them to m_lines.handleKey. Enter or
 * OK runs okOrEnter and saveMarks, which store the marks through rol::enterMarks. showStoredMarks
 * records a snapshot (m_shown) of what was displayed, so marks entered elsewhere meanwhile are
 * detected. After a store, updateView proposes the next competitor. The TTVHFormMarkInput handlers
 * connect the page to the main window: they reload, set up, and decide whether the part can be
 * selected.
 */
#include "CRinkscore/marks/TFormMarkInput.h"

#include "CRinkscore/forms/TFormSelectCompetitor.h"
#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/forms/rolwithdraw.h"
#include "CRinkscore/marks/TFormGDS.h"
#include "model/calc/roltovorder.h"
#include "model/competition/rolcompetition.h"
#include "model/entry/rolinpututil.h"
#include "model/entry/rolmarkop.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cctype>
#include <string>

namespace {

// The upper bound handed to m_lines in the constructor and on every setUp.
constexpr int kMaxMark = 100;

// The boxes are read-only and never take focus, so typing always stays in the mark fields. A width
// of 0 leaves the box free to stretch.
QLineEdit *makeBox(QWidget *parent, const char *pszName, int iWidth)
{
    auto *p = new QLineEdit(parent);
    p->setObjectName(pszName);
    p->setReadOnly(true);
    p->setFocusPolicy(Qt::NoFocus);
    if (iWidth > 0)
        p->setFixedWidth(iWidth);
    return p;
}

QToolButton *makeButton(QWidget *parent, const char *pszName, const QString &text, const QString &tip)
{
    auto *p = new QToolButton(parent);
    p->setObjectName(pszName);
    p->setText(text);
    p->setToolTip(tip);
    p->setFocusPolicy(Qt::NoFocus);
    return p;
}

// Uses the field length as fieldLen gives it, capped at maxChars. For example, a 50-character name
// with a cap of 40 shows its first 40 characters.
QString recordText(const char *pField, std::size_t size, std::size_t maxChars)
{
    std::size_t n = rol::fieldLen(pField, size);
    if (n > maxChars)
        n = maxChars;
    return rol::recordTextToWidget(std::string(pField, n));
}

// The part as the time log and the messages name it.
std::string partTitle(const KDA &kda, int iPart)
{
    // Any part other than the compulsory or short one is named as the long part or free dance.
    const bool bDance = IsDanceKind(kda.Wettbewerb);
    switch (iPart) {
    case MIP_COMP:
        return bDance ? "Compulsory Dance" : "Compulsory Figures";
    case MIP_SHORT:
        return bDance ? "O.S.P./O.D." : "Short Programme";
    default:
        return bDance ? "Free Dance" : "Long Programme";
    }
}

// The key table's key for a key press; cDigit receives the digit.
eMarkKey markKeyOf(const QKeyEvent *pEvent, char &cDigit)
{
    // Shift is left out of the mask, so a shifted key is not turned into Other on that account.
    const Qt::KeyboardModifiers mods = pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = pEvent->key();
    if (key == Qt::Key_Y && mods == Qt::ControlModifier)
        return eMarkKey::CtrlY;
    if (key == Qt::Key_Y && mods == Qt::AltModifier)
        return eMarkKey::AltY;
    if (mods != Qt::NoModifier)
        return eMarkKey::Other;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        cDigit = static_cast<char>('0' + (key - Qt::Key_0));
        return eMarkKey::Digit;
    }
    switch (key) {
    // Space reaches handleKey as the digit character ' '.
    case Qt::Key_Space:
        cDigit = ' ';
        return eMarkKey::Digit;
    case Qt::Key_Left:
        return eMarkKey::Left;
    case Qt::Key_Backspace:
        return eMarkKey::Backspace;
    case Qt::Key_Right:
        return eMarkKey::Right;
    case Qt::Key_Home:
        return eMarkKey::Home;
    case Qt::Key_End:
        return eMarkKey::End;
    case Qt::Key_Up:
        return eMarkKey::Up;
    case Qt::Key_Down:
        return eMarkKey::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return eMarkKey::Enter;
    case Qt::Key_Escape:
        return eMarkKey::Esc;
    default:
        return eMarkKey::Other;
    }
}

// Keys the page takes before any shortcut of the main window could: every
// key without Ctrl or Alt, and Ctrl+Y and Alt+Y. Menu shortcuts stay usable.
bool isPageKey(const QKeyEvent *pEvent)
{
    // Uses the same mask as markKeyOf. Plain letters count as page keys too, so they reach
    // handleKey as Other rather than triggering a shortcut.
    const Qt::KeyboardModifiers mods = pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return mods == Qt::NoModifier ||
           (pEvent->key() == Qt::Key_Y && (mods == Qt::ControlModifier || mods == Qt::AltModifier));
}

} // namespace

TFormMarkInput::TFormMarkInput(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("TFormMarkInput");
    setWindowTitle(QStringLiteral("Mark Input"));

    // Competitor box.
    auto *pCompetitor = new QGroupBox(QStringLiteral(" Competitor "), this);
    pCompetitor->setObjectName("GroupBoxCompetitor");
    Edit24 = makeBox(pCompetitor, "Edit24", 40);
    Edit19 = makeBox(pCompetitor, "Edit19", 0);
    Edit21 = makeBox(pCompetitor, "Edit21", 50);
    Edit23 = makeBox(pCompetitor, "Edit23", 50);
    Edit20 = makeBox(pCompetitor, "Edit20", 0);
    Edit22 = makeBox(pCompetitor, "Edit22", 50);
    SpeedBtnSearch =
        makeButton(pCompetitor, "SpeedBtnSearch", QStringLiteral("..."), QStringLiteral("Choose a competitor"));
    auto *pCompGrid = new QGridLayout(pCompetitor);
    pCompGrid->addWidget(new QLabel(QStringLiteral("No."), pCompetitor), 0, 0);
    pCompGrid->addWidget(Edit24, 1, 0);
    pCompGrid->addWidget(SpeedBtnSearch, 1, 1);
    pCompGrid->addWidget(new QLabel(QStringLiteral("Name"), pCompetitor), 0, 2);
    pCompGrid->addWidget(Edit19, 1, 2);
    pCompGrid->addWidget(Edit20, 2, 2);
    pCompGrid->addWidget(new QLabel(QStringLiteral("Nation"), pCompetitor), 0, 3);
    pCompGrid->addWidget(Edit21, 1, 3);
    pCompGrid->addWidget(Edit22, 2, 3);
    pCompGrid->addWidget(new QLabel(QStringLiteral("Assoc."), pCompetitor), 0, 4);
    pCompGrid->addWidget(Edit23, 1, 4);
    pCompGrid->setColumnStretch(2, 1);

    LabelComplete = new QLabel(this);
    LabelComplete->setObjectName("LabelComplete");
    LabelComplete->setWordWrap(true);
    LabelComplete->setFrameShape(QFrame::StyledPanel);
    LabelComplete->setMargin(6);
    LabelComplete->hide();

    LabelFigures = new QLabel(QStringLiteral("Figure"), this);
    LabelFigures->setObjectName("LabelFigures");
    ComboBoxFigures = new QComboBox(this);
    ComboBoxFigures->setObjectName("ComboBoxFigures");
    ComboBoxFigures->setFocusPolicy(Qt::NoFocus);
    ComboBoxFigures->setMinimumWidth(260);
    auto *pFigureRow = new QHBoxLayout;
    pFigureRow->addWidget(LabelFigures);
    pFigureRow->addWidget(ComboBoxFigures);
    pFigureRow->addStretch();

    // Mark lines.
    auto *pMarks = new QGroupBox(QStringLiteral(" Marks "), this);
    pMarks->setObjectName("GroupBoxMarks");
    auto *pMarkGrid = new QGridLayout(pMarks);
    LabelAMark = new QLabel(QStringLiteral("A Mark"), pMarks);
    LabelAMark->setObjectName("LabelAMark");
    LabelBMark = new QLabel(QStringLiteral("B Mark"), pMarks);
    LabelBMark->setObjectName("LabelBMark");
    SpeedButtonA =
        makeButton(pMarks, "SpeedButtonA", QStringLiteral("Clear"), QStringLiteral("Empty every field of this line"));
    SpeedButtonB =
        makeButton(pMarks, "SpeedButtonB", QStringLiteral("Clear"), QStringLiteral("Empty every field of this line"));
    QFont markFont = font();
    markFont.setFamily(QStringLiteral("Liberation Mono"));
    markFont.setStyleHint(QFont::Monospace);
    markFont.setPointSize(markFont.pointSize() + 3);
    // For each judge, a label goes in row 0 and one field per line in rows 1 and 2. For example,
    // line B of judge 3 is named Edit(MaxJudges + 3).
    for (int j = 0; j < MaxJudges; ++j) {
        LabelMark[j] = new QLabel(pMarks);
        LabelMark[j]->setObjectName(QStringLiteral("LabelMark%1").arg(j + 1));
        LabelMark[j]->setAlignment(Qt::AlignCenter);
        pMarkGrid->addWidget(LabelMark[j], 0, j + 1);
        for (int l = 0; l < 2; ++l) {
            auto *pEdit = new QLineEdit(pMarks);
            pEdit->setObjectName(QStringLiteral("Edit%1").arg(l * MaxJudges + j + 1));
            // The fields are read-only yet focusable: the event filter consumes their keys, and
            // redrawLine writes their text from m_lines.
            pEdit->setReadOnly(true);
            pEdit->setFocusPolicy(Qt::StrongFocus);
            pEdit->setContextMenuPolicy(Qt::NoContextMenu);
            pEdit->setFont(markFont);
            pEdit->setAlignment(Qt::AlignCenter);
            pEdit->setFixedWidth(62);
            pEdit->installEventFilter(this);
            EditMark[l][j] = pEdit;
            pMarkGrid->addWidget(pEdit, l + 1, j + 1);
        }
    }
    pMarkGrid->addWidget(LabelAMark, 1, 0);
    pMarkGrid->addWidget(LabelBMark, 2, 0);
    pMarkGrid->addWidget(SpeedButtonA, 1, MaxJudges + 1);
    pMarkGrid->addWidget(SpeedButtonB, 2, MaxJudges + 1);
    pMarkGrid->setColumnStretch(MaxJudges + 2, 1);

    GroupBoxOptions = new QGroupBox(QStringLiteral(" Options "), this);
    GroupBoxOptions->setObjectName("GroupBoxOptions");
    CheckBox1 = new QCheckBox(QStringLiteral("Show Sums"), GroupBoxOptions);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox2 = new QCheckBox(QStringLiteral("Show Resuts"), GroupBoxOptions);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox3 = new QCheckBox(QStringLiteral("Show Table of Victories"), GroupBoxOptions);
    CheckBox3->setObjectName("CheckBox3");
    CheckBox2->setEnabled(false);
    CheckBox3->setEnabled(false);
    auto *pOptions = new QVBoxLayout(GroupBoxOptions);
    for (QCheckBox *p : {CheckBox1, CheckBox2, CheckBox3}) {
        // The focus stays in the mark fields, so typing never lands on an option.
        p->setFocusPolicy(Qt::NoFocus);
        pOptions->addWidget(p);
        // Clicking an option redraws line A. When the current field lies on that line, this also
        // returns the focus to it.
        connect(p, &QCheckBox::clicked, this, [this] { redrawLine(TInputMultipleMarkLines::LINE_A); });
    }

    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName("BitBtnOk");
    BitBtnOk->setFocusPolicy(Qt::NoFocus);
    // With no focus and no auto-default, Enter in a mark field never presses OK; the event filter
    // handles Enter itself.
    BitBtnOk->setAutoDefault(false);

    auto *pBottom = new QHBoxLayout;
    pBottom->addWidget(GroupBoxOptions);
    pBottom->addStretch();
    pBottom->addWidget(BitBtnOk, 0, Qt::AlignBottom);

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pCompetitor);
    pLayout->addWidget(LabelComplete);
    pLayout->addLayout(pFigureRow);
    pLayout->addWidget(pMarks);
    pLayout->addLayout(pBottom);
    pLayout->addStretch();

    connect(BitBtnOk, &QPushButton::clicked, this, &TFormMarkInput::BitBtnOkClick);
    connect(SpeedBtnSearch, &QToolButton::clicked, this, &TFormMarkInput::SpeedBtnSearchClick);
    connect(SpeedButtonA, &QToolButton::clicked, this, &TFormMarkInput::SpeedButtonAClick);
    connect(SpeedButtonB, &QToolButton::clicked, this, &TFormMarkInput::SpeedButtonBClick);
    // activated is emitted only for a user's choice, so the setCurrentIndex call in
    // showStoredMarks does not re-enter this slot.
    connect(ComboBoxFigures, QOverload<int>::of(&QComboBox::activated), this, &TFormMarkInput::ComboBoxFiguresChange);

    // With no competition yet, validateForm leaves OK disabled.
    setMaxValue(kMaxMark);
    m_lines.clearAll();
    refreshLines();
    redrawFields();
    validateForm();
}

TFormMarkInput::~TFormMarkInput() = default;

TFormGDS *TFormMarkInput::formGDS()
{
    // A window set from outside takes precedence. Otherwise one owned by this page is created on
    // first use.
    if (m_pGDS)
        return m_pGDS;
    if (!m_pOwnGDS)
        m_pOwnGDS = new TFormGDS(this);
    return m_pOwnGDS;
}

TFormSelectCompetitor *TFormMarkInput::selectCompetitorDialog()
{
    // The competitor dialog is created on first use and reused afterwards.
    if (!m_pSelect)
        m_pSelect = new TFormSelectCompetitor(this);
    return m_pSelect;
}

// ---- set-up ---------------------------------------------------------------------------------

void TFormMarkInput::setActiveLines(int cntLines)
{
    m_lines.setActiveLines(cntLines);
}

void TFormMarkInput::setJudges(int cntJudges)
{
    m_lines.setJudges(cntJudges);
}

void TFormMarkInput::setMaxValue(int iMax)
{
    m_lines.setMaxValue(iMax);
}

void TFormMarkInput::refreshLines()
{
    // A field is shown and enabled only when its line is below activeLines and its judge below
    // judges. For example, a compulsory part with 5 judges enables row 0, columns 0 to 4.
    for (int l = 0; l < 2; ++l) {
        const bool bLine = l < m_lines.activeLines();
        for (int j = 0; j < MaxJudges; ++j) {
            const bool bOn = bLine && j < m_lines.judges();
            EditMark[l][j]->setVisible(bOn);
            EditMark[l][j]->setEnabled(bOn);
        }
    }
    for (int j = 0; j < MaxJudges; ++j)
        LabelMark[j]->setVisible(m_lines.labelVisible(j));
}

void TFormMarkInput::setUp(_Competition *pComp, int iPart)
{
    // Competition and part must be set before fillForm, which reads both.
    setCompetition(pComp);
    setPart(iPart);
    const KDA *pKda = pComp ? &pComp->data() : nullptr;
    const bool bComp = iPart == MIP_COMP;
    LabelFigures->setVisible(bComp);
    LabelFigures->setText(pKda && IsDanceKind(pKda->Wettbewerb) ? QStringLiteral("Dance") : QStringLiteral("Figure"));
    ComboBoxFigures->setVisible(bComp);
    LabelAMark->setText(bComp ? QStringLiteral("Marks") : QStringLiteral("A Mark"));
    LabelBMark->setVisible(!bComp);
    SpeedButtonB->setVisible(!bComp);
    // The compulsory part takes a single line of marks; the short and long parts take A and B
    // lines.
    setActiveLines(bComp ? 1 : 2);
    // Without a competition, one judge column is kept so the layout stays valid.
    setJudges(pKda ? pKda->cntJudges : 1);
    setMaxValue(kMaxMark);
    refreshLines();
    // The second name and nation rows are shown for every kind except single and solo dance.
    const bool bTwo = pKda && pKda->Wettbewerb != CK_Single && pKda->Wettbewerb != CK_SoloDance;
    Edit20->setVisible(bTwo);
    Edit22->setVisible(bTwo);

    ComboBoxFigures->clear();
    if (bComp && pKda) {
        // The list is capped at CNT_MARKS_COMP. Combo index i stands for figure i + 1.
        const int cntFigures = pKda->cntFigures < CNT_MARKS_COMP ? pKda->cntFigures : CNT_MARKS_COMP;
        for (int f = 1; f <= cntFigures; ++f)
            ComboBoxFigures->addItem(rol::recordTextToWidget(rol::MarkInputFigureEntry(*pKda, f)));
    }
    // Passing true makes fillForm propose the next competitor that is due.
    fillForm(true);
    validateForm();
}

// ---- filling ------------------------------------------------------------------------------

void TFormMarkInput::showCompetitor()
{
    const KDA *pKda = m_pComp ? &m_pComp->data() : nullptr;
    const Teilnehmer *pTene = m_pComp ? m_pComp->competitors() : nullptr;
    Edit24->setText(m_iCompetitor > 0 ? QString::number(m_iCompetitor) : QString());
    // A number outside 1..cntSkater, or no competition, leaves every box empty; m_iCompetitor is
    // 1-based.
    if (!pKda || m_iCompetitor < 1 || m_iCompetitor > pKda->cntSkater) {
        for (QLineEdit *p : {Edit19, Edit21, Edit23, Edit20, Edit22})
            p->clear();
        return;
    }
    const Teilnehmer &rec = pTene[m_iCompetitor - 1];
    Edit19->setText(recordText(rec.szName[0], SZ_PERSON_NAME, 40));
    Edit21->setText(recordText(rec.szNation[0], SZ_NATION, 4));
    Edit23->setText(recordText(rec.szAssoc, SZ_NATION, 4));
    const bool bTwo = pKda->Wettbewerb != CK_Single && pKda->Wettbewerb != CK_SoloDance;
    Edit20->setText(bTwo ? recordText(rec.szName[1], SZ_PERSON_NAME, 40) : QString());
    Edit22->setText(bTwo ? recordText(rec.szNation[1], SZ_NATION, 4) : QString());
}

void TFormMarkInput::showStoredMarks()
{
    const KDA *pKda = m_pComp ? &m_pComp->data() : nullptr;
    const Teilnehmer *pTene = m_pComp ? m_pComp->competitors() : nullptr;
    // Every field is emptied first, so a performance with no stored marks shows empty fields.
    m_lines.clearAll();
    const int cntJudges = m_lines.judges();
    if (pKda && m_iPart == MIP_COMP) {
        // An invalid figure clears the combo and disables the whole page until a figure is chosen.
        const bool bFigure = m_iFigure >= 1 && m_iFigure <= pKda->cntFigures && m_iFigure <= CNT_MARKS_COMP;
        ComboBoxFigures->setCurrentIndex(bFigure ? m_iFigure - 1 : -1);
        setEnabled(bFigure);
        if (bFigure && m_iCompetitor >= 1 && m_iCompetitor <= pKda->cntSkater) {
            // Each figure has its own mark line, at index m_iFigure - 1.
            const MarkLine &line = pTene[m_iCompetitor - 1].Line[m_iFigure - 1];
            if (line.bEntered) {
                for (int j = 0; j < cntJudges; ++j)
                    m_lines.line(0).field(j).setValue(line.Mark[j]);
            }
        }
    } else if (pKda && m_iCompetitor >= 1 && m_iCompetitor <= pKda->cntSkater) {
        setEnabled(true);
        const Teilnehmer &rec = pTene[m_iCompetitor - 1];
        const MarkLine &a = rec.Line[m_iPart == MIP_SHORT ? LINE_SHORT_A : LINE_LONG_A];
        const MarkLine &b = rec.Line[m_iPart == MIP_SHORT ? LINE_SHORT_B : LINE_LONG_B];
        // A and B marks are shown together or not at all.
        if (b.bEntered) {
            for (int j = 0; j < cntJudges; ++j) {
                if (a.bEntered)
                    m_lines.line(0).field(j).setValue(a.Mark[j]);
                m_lines.line(1).field(j).setValue(b.Mark[j]);
            }
        }
    } else {
        setEnabled(true);
    }
    m_lines.setCurrent(TInputMultipleMarkLines::LINE_A, 0);
    // This snapshot of the performance as shown is later sent as entry.expected, so marks stored
    // elsewhere meanwhile are caught. The part number is 1-based, and the figure is given only for
    // the compulsory part.
    m_shown = m_pComp
                  ? rol::storedPerformance(*m_pComp, m_iPart + 1, m_iCompetitor, m_iPart == MIP_COMP ? m_iFigure : 0)
                  : rol::StoredPerformance();
    m_shownTexts = fieldTexts();
}

std::string TFormMarkInput::fieldTexts() const
{
    std::string texts;
    for (int l = 0; l < m_lines.activeLines(); ++l) {
        for (int j = 0; j < m_lines.judges(); ++j)
            texts += m_lines.line(l).field(j).text() + ";";
    }
    return texts;
}

bool TFormMarkInput::hasTypedMarks() const
{
    // The comparison is against the snapshot taken in showStoredMarks; with no competition,
    // nothing counts as typed.
    return m_pComp != nullptr && fieldTexts() != m_shownTexts;
}

void TFormMarkInput::fillForm(bool bPropose)
{
    // An unknown part leaves the page unchanged.
    if (m_iPart != MIP_COMP && m_iPart != MIP_SHORT && m_iPart != MIP_LONG) {
        debugPrint("TFormMarkInput::fillForm: unknown competition part\n");
        return;
    }
    const KDA *pKda = m_pComp ? &m_pComp->data() : nullptr;
    const Teilnehmer *pTene = m_pComp ? m_pComp->competitors() : nullptr;
    if (bPropose && m_pComp) {
        int c = 0;
        int f = 0;
        if (m_iPart == MIP_COMP) {
            // For the compulsory part, the proposal also chooses the figure. Other parts pass the
            // 1-based part number.
            RolInputUtil::NeLfVor(m_pComp, &c, &f);
            m_iFigure = f;
        } else {
            RolInputUtil::NeuerLaeuferVorschlag(m_pComp, &c, m_iPart + 1);
        }
        // When everyone is done the proposal names the last competitor
        // examined; the page then shows nobody, so Enter cannot store a
        // performance a second time without the user choosing it.
        if (c >= 1 && c <= pKda->cntSkater && rol::IsMarkEntryDone(pTene[c - 1], m_iPart + 1, m_iFigure))
            c = 0;
        m_iCompetitor = c;
        // A proposal of 0, whether nobody is due or reset above, marks the part complete.
        m_bComplete = c == 0;
    } else if (!bPropose) {
        // A competitor chosen by the user is never treated as complete, so stored marks can be
        // corrected.
        m_bComplete = false;
    }
    if (!m_pComp)
        m_bComplete = false;
    showCompetitor();
    showStoredMarks();
    // A complete part takes no marks: there is nobody to give them to.
    if (m_bComplete) {
        // pKda is set here, because m_bComplete can only be true when a competition exists.
        LabelComplete->setText(QStringLiteral("All competitors have their marks for the %1: the part is complete.\n"
                                              "To correct marks, choose the competitor with the \"...\" button.")
                                   .arg(QString::fromStdString(partTitle(*pKda, m_iPart))));
    }
    LabelComplete->setVisible(m_bComplete);
    for (int l = 0; l < 2; ++l) {
        for (int j = 0; j < MaxJudges; ++j)
            EditMark[l][j]->setEnabled(!m_bComplete && l < m_lines.activeLines() && j < m_lines.judges());
    }
    SpeedButtonA->setEnabled(!m_bComplete);
    SpeedButtonB->setEnabled(!m_bComplete);
    for (int j = 0; j < MaxJudges; ++j) {
        const bool bJudge = pKda && j < pKda->cntJudges;
        // Each judge's column header is that judge's nation, capped at 4 characters.
        LabelMark[j]->setText(bJudge ? recordText(pKda->Judge[j].szNation, SZ_NATION, 4) : QString());
    }
    redrawFields();
    // No cursor in fields that take nothing.
    if (m_bComplete)
        EditMark[0][0]->deselect();
}

void TFormMarkInput::validateForm()
{
    // OK needs a part that is not complete, a chosen competitor, and input that m_lines accepts.
    const bool bValid = !m_bComplete && m_iCompetitor > 0 && m_lines.IsValidInput();
    // Typed marks are unsaved edits: leaving the page asks first.
    if (m_pComp)
        m_pComp->setAllowChange(!hasTypedMarks());
    if (bValid)
        debugPrint("TFormMarkInput::validateForm: Form is valid!\n");
    else
        debugPrint("TFormMarkInput::validateForm: Form is not valid!\n");
    BitBtnOk->setEnabled(bValid);
}

// ---- drawing --------------------------------------------------------------------------------

void TFormMarkInput::redrawLine(int iLine)
{
    const int iCurLine = m_lines.currentLine();
    const int iCurField = m_lines.line(iCurLine).current();
    for (int j = 0; j < MaxJudges; ++j) {
        QLineEdit *pEdit = EditMark[iLine][j];
        // The text is rewritten only when it differs, so the selection set just after stays in
        // place.
        const QString text = QString::fromLatin1(m_lines.line(iLine).field(j).text().c_str());
        if (pEdit->text() != text)
            pEdit->setText(text);
        if (iLine == iCurLine && j == iCurField) {
            if (isVisible() && pEdit->isVisible() && !pEdit->hasFocus())
                pEdit->setFocus(Qt::OtherFocusReason);
            // The one-character selection marks the cell under the cursor within the current
            // field.
            pEdit->setSelection(m_lines.line(iLine).field(j).cursor(), 1);
        } else if (pEdit->hasSelectedText()) {
            pEdit->deselect();
        }
    }
}

void TFormMarkInput::redrawFields()
{
    redrawLine(TInputMultipleMarkLines::LINE_A);
    redrawLine(TInputMultipleMarkLines::LINE_B);
}

// ---- keys and clicks ------------------------------------------------------------------------

bool TFormMarkInput::locateEdit(QObject *pObject, int &iLine, int &iField) const
{
    // A linear search over both lines' fields; objects that are not mark fields give false.
    for (int l = 0; l < 2; ++l) {
        for (int j = 0; j < MaxJudges; ++j) {
            if (EditMark[l][j] == pObject) {
                iLine = l;
                iField = j;
                return true;
            }
        }
    }
    return false;
}

bool TFormMarkInput::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    int iLine = 0;
    int iField = 0;
    if (!locateEdit(pWatched, iLine, iField))
        return QWidget::eventFilter(pWatched, pEvent);
    switch (pEvent->type()) {
    case QEvent::ShortcutOverride:
        // Accepting the override claims the key before the main window's shortcuts. Returning
        // false lets it arrive next as a KeyPress.
        if (isPageKey(static_cast<QKeyEvent *>(pEvent)))
            pEvent->accept();
        return false;
    case QEvent::KeyPress:
        // Keys that are not page keys keep their normal handling, so menu shortcuts still work.
        if (!isPageKey(static_cast<QKeyEvent *>(pEvent)))
            return false;
        EvKeyDown(static_cast<QKeyEvent *>(pEvent));
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *pEdit = EditMark[iLine][iField];
        const int iPos = pEdit->cursorPositionAt(static_cast<QMouseEvent *>(pEvent)->position().toPoint());
        // A click past the last cell is clamped to cell CNT_CELLS - 1.
        m_lines.clickField(iLine, iField, iPos >= TOneMarkInpWin::CNT_CELLS ? TOneMarkInpWin::CNT_CELLS - 1 : iPos);
        pEdit->setFocus(Qt::MouseFocusReason);
        redrawFields();
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Swallowing moves and releases stops QLineEdit from making its own drag selection.
        return true;
    default:
        return false;
    }
}

void TFormMarkInput::mousePressEvent(QMouseEvent *pEvent)
{
    // A click beside the controls brings the typing back to the first judge.
    QWidget::mousePressEvent(pEvent);
    // Hidden fields mean the page is not set up yet, so the click changes nothing.
    if (!EditMark[0][0]->isVisible())
        return;
    m_lines.clickField(TInputMultipleMarkLines::LINE_A, 0, 0);
    EditMark[0][0]->setFocus(Qt::MouseFocusReason);
    redrawFields();
}

void TFormMarkInput::EvKeyDown(QKeyEvent *pEvent)
{
    char cDigit = '0';
    const eMarkKey key = markKeyOf(pEvent, cDigit);
    // A complete part takes no marks.
    if (m_bComplete && key != eMarkKey::Esc && key != eMarkKey::Other) {
        rol::beep();
        return;
    }
    switch (m_lines.handleKey(key, cDigit)) {
    case eMarkKeyAction::Redraw:
        redrawFields();
        break;
    case eMarkKeyAction::Beep:
        rol::beep();
        break;
    case eMarkKeyAction::Enter:
        okOrEnter();
        break;
    case eMarkKeyAction::Esc:
        rol::messageBox("<ESC> pressed", "Information", rol::MsgButtons::Ok, rol::MsgIcon::Information);
        break;
    case eMarkKeyAction::None:
        break;
    }
    // Runs after every key, so OK and the unsaved-edit flag follow each change.
    validateForm();
}

void TFormMarkInput::BitBtnOkClick()
{
    okOrEnter();
    // Puts the focus on the field m_lines marks as current; after a store this is line A's first
    // field.
    EditMark[m_lines.currentLine()][m_lines.line(m_lines.currentLine()).current()]->setFocus();
}

void TFormMarkInput::okOrEnter()
{
    // Beeps unless the page can store. validateForm then resets OK to match.
    if (m_bComplete || m_iCompetitor < 1 || !m_lines.IsValidInput()) {
        rol::beep();
        validateForm();
        return;
    }
    // These are copied before saveMarks, because its updateView moves m_iCompetitor to the next
    // proposal.
    const int iEntered = m_iCompetitor;
    _Competition *pComp = m_pComp;
    const bool bStored = saveMarks();
    // The marks window opens only after a real store, and only when an option is ticked.
    if (bStored && (CheckBox1->isChecked() || CheckBox2->isChecked() || CheckBox3->isChecked()))
        formGDS()->showFor(pComp, iEntered);
    validateForm();
}

void TFormMarkInput::SpeedButtonAClick()
{
    m_lines.clearLine(TInputMultipleMarkLines::LINE_A);
    m_lines.setCurrent(TInputMultipleMarkLines::LINE_A, 0);
    redrawFields();
    validateForm();
}

void TFormMarkInput::SpeedButtonBClick()
{
    m_lines.clearLine(TInputMultipleMarkLines::LINE_B);
    m_lines.setCurrent(TInputMultipleMarkLines::LINE_B, 0);
    redrawFields();
    validateForm();
}

void TFormMarkInput::SpeedBtnSearchClick()
{
    // A return value below 1 means the choice was cancelled, and the page stays as it was.
    if (!m_pComp)
        return;
    const int n = selectCompetitorDialog()->chooseCompetitor(m_pComp);
    if (n < 1)
        return;
    m_iCompetitor = n;
    // Passing false shows the chosen competitor's stored marks and keeps the page open for
    // correction.
    fillForm(false);
    validateForm();
}

void TFormMarkInput::ComboBoxFiguresChange(int iIndex)
{
    // Guards against the -1 that an empty combo reports.
    if (iIndex < 0 || iIndex >= ComboBoxFigures->count())
        return;
    m_iFigure = iIndex + 1;
    showStoredMarks();
    redrawFields();
    validateForm();
}

// ---- storing --------------------------------------------------------------------------------

bool TFormMarkInput::saveMarks()
{
    if (m_iPart != MIP_COMP && m_iPart != MIP_SHORT && m_iPart != MIP_LONG) {
        debugPrint("TFormMarkInput::saveMarks: Unknown competition part!\n");
        // An unknown part throws a ModelError instead of storing anything.
        throw rol::ModelError("TFormMarkInput::saveMarks: Competition Part is not known");
    }
    if (!m_pComp)
        return false;
    rol::MarkEntry entry;
    entry.iPart = m_iPart + 1;
    entry.iSkater = m_iCompetitor;
    // The part is passed 1-based. The B marks are collected only for the short and long parts, one
    // value per judge.
    entry.iFigure = m_iPart == MIP_COMP ? m_iFigure : 0;
    const int cntJudges = m_lines.judges();
    for (int j = 0; j < cntJudges; ++j) {
        entry.a.push_back(m_lines.line(TInputMultipleMarkLines::LINE_A).field(j).value());
        if (m_iPart != MIP_COMP)
            entry.b.push_back(m_lines.line(TInputMultipleMarkLines::LINE_B).field(j).value());
    }
    // Only over what the page showed: marks that another program or the
    // remote link entered meanwhile are replaced after a question.
    entry.expected = m_shown;
    // Lock, store, totals and flags, save, unlock, time log: all of it in the
    // model's one mark entry, shared with the command line and the remote link.
    rol::MarkEntryResult result = rol::enterMarks(*m_pComp, entry);
    // Each time another writer has changed the marks, the user is asked. On yes, the newly stored
    // marks become the expected state and the entry runs again, so a further change asks again.
    while (result.bChangedMeanwhile) {
        if (!askReplace(result)) {
            // The performance has its marks: on to the next one that is due.
            updateView();
            return false;
        }
        entry.expected = result.stored;
        result = rol::enterMarks(*m_pComp, entry);
    }
    if (!result.bStored) {
        // The typed marks stay on the page and the competitor stays current,
        // so the same Enter stores them once the cause is mended.
        std::string text = result.error.empty() ? std::string("The marks were not stored.") : result.error;
        // The first letter of the message is capitalised; the text is never empty, because of the
        // default above.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        rol::beep();
        rol::messageBox(text, "Error", rol::MsgButtons::Ok, rol::MsgIcon::Error);
        return false;
    }
    // A time log that could not be written has been reported by the log
    // itself; the marks are stored, so the page moves on.
    updateView();
    return true;
}

bool TFormMarkInput::askReplace(const rol::MarkEntryResult &result) const
{
    // The question names the part, and for compulsories also the figure or dance.
    const KDA &kda = m_pComp->data();
    std::string what = partTitle(kda, m_iPart);
    if (m_iPart == MIP_COMP)
        what += (IsDanceKind(kda.Wettbewerb) ? ", dance " : ", figure ") + std::to_string(m_iFigure);
    const Teilnehmer &rec = m_pComp->competitors()[m_iCompetitor - 1];
    std::string text = "The marks of competitor " + std::to_string(m_iCompetitor) + " (" +
                       rol::CompetitorDisplayName(kda, rec) + ") for the " + what + " have been entered meanwhile";
    // The time of the other entry is added when the result carries one.
    if (!result.storedWhen.empty())
        text += " (time log: " + result.storedWhen + " UTC)";
    text += ".\rReplace them with the marks typed here?";
    rol::beep();
    // No is the default button, so pressing Enter keeps the marks stored elsewhere.
    return rol::messageBox(text, "Warning", rol::MsgButtons::YesNoDefaultNo, rol::MsgIcon::Warning) ==
           rol::MsgAnswer::Yes;
}

void TFormMarkInput::updateView()
{
    if (m_iPart != MIP_COMP && m_iPart != MIP_SHORT && m_iPart != MIP_LONG) {
        debugPrint("TFormMarkInput::updateView: Unknown competition part!\n");
        throw rol::ModelError("TFormMarkInput::saveMarks: Competition Part is not known");
    }
    // Resetting competitor and figure makes fillForm(true) propose the next performance that is
    // due.
    m_iCompetitor = 0;
    m_iFigure = 0;
    fillForm(true);
    m_lines.setCurrent(TInputMultipleMarkLines::LINE_A, 0);
    redrawFields();
    // The competition is told which part, 1-based, the input is on.
    if (m_pComp)
        m_pComp->setMarkInputPart(m_iPart + 1);
}

void TFormMarkInput::injured()
{
    if (!m_pComp)
        return;
    // The page is refreshed only when CallCompetitorBack reports true.
    if (rol::CallCompetitorBack(m_iCompetitor, m_pComp))
        updateView();
    validateForm();
}

// ---- the handlers ---------------------------------------------------------------------------

void TTVHFormMarkInput::doBefore(_Competition *pComp)
{
    // A refresh of the page shown keeps the marks typed on it.
    if (pComp != nullptr && m_pForm->competition() == pComp && m_pForm->part() == iPartNum - 1 &&
        m_pForm->hasTypedMarks() && m_pForm->isVisible()) {
        // If the page already shows this competition and part with typed marks, it is left alone
        // and only revalidated.
        m_pForm->validateForm();
        return;
    }
    // The proposal follows the file as it is now: another program may have
    // entered marks since the competition was read.
    if (pComp != nullptr && pComp->queryAllowChange() && pComp->changedOnDisk()) {
        // The file is reloaded under the competition's lock, and only when changes are allowed and
        // the file changed on disk.
        pComp->lock();
        pComp->reload();
        pComp->unlock();
    }
    // The page works with 0-based parts, while the model calls use m_iPart + 1.
    m_pForm->setUp(pComp, iPartNum - 1);
}

void TTVHFormMarkInput::doAfter(_Competition *) {}

void TTVHFormMarkInput::doPrint(_Competition *) {}

void TTVHFormMarkInput::doCopy(_Competition *) {}

bool TTVHFormMarkInput::canSelect(_Competition *pComp)
{
    if (!pComp)
        return false;
    const KDA &kda = pComp->data();
    // Refused for parts outside compulsory..long, inactive parts, or competitions with no skaters
    // or no judges.
    if (iPartNum < PART_COMP || iPartNum > PART_LONG || !kda.bPartActive[iPartNum] || kda.cntSkater < 1 ||
        kda.cntJudges < 1)
        return false;
    // A part that has its own order can be selected.
    if (OrderSize(&kda, iPartNum) > 0)
        return true;
    // Dance: the original dance may follow the compulsory dances' order.
    return iPartNum == PART_SHORT && kda.Wettbewerb == CK_Dance && OrderSize(&kda, PART_COMP) > 0;
}

void TTVHFormMarkInput::doSeek(_Competition *) {}

bool TTVHFormMarkInput::canSeek()
{
    // Seeking is always allowed; doSeek does nothing.
    return true;
}

void TTVHFormMarkInput::doInjured(_Competition *pComp)
{
    // The injury action goes to the page only when it shows this same competition.
    if (pComp && m_pForm->competition() == pComp)
        m_pForm->injured();
}

bool TTVHFormMarkInput::canInjured()
{
    return true;
}
