/*
 * Edits the jury of one competition: referee, assistant, each judge's name and nation, and the
 * number of judges, which must be 1, 3, 5, 7 or 9. TTVHFormJury::doBefore calls setCompetition,
 * which clears the page and refills it from the competition's KDA record each time the page's node
 * is shown. Leaving an edited field or choosing a number sets m_bModified, and updateSave then
 * enables Save and calls setAllowChange(false). BitBtnSaveClick converts every field first, then
 * writes them in one StoreEditReported call. Only judges that judgeUsed admits for the chosen
 * number are enabled and written.
 */
#include "CRinkscore/forms/TFormJury.h"

#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/shell/rolmainactions.h"
#include "CRinkscore/widgets/rolfieldtext.h"
#include "model/competition/rolcompetition.h"
#include "model/records/roltypes.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The list's entries in their order; the number 1 comes last, as it is rare.
const int kListNumbers[] = {3, 5, 7, 9, 1};

// Only the odd counts of the list pass; 0, the value while no number is chosen, fails, which keeps
// Save disabled and makes leaving the list beep.
bool isValidNumber(int n)
{
    return n == 1 || n == 3 || n == 5 || n == 7 || n == 9;
}

// Name fields show this many characters of a name at the page's smallest size
// (competitors' names in the data file run to 32).
constexpr int kShownNameChars = 32;

// Judges 1, 2-3, 4-5, 6-7 and 8-9 belong to 1, 3, 5, 7 and 9 judges: judge j
// is used when the number reaches j rounded up to the next odd number.
bool judgeUsed(int iJudge, int iNumber)
{
    // Worked example: judge 4 rounds up to 5, so for 5 judges 5 >= 5 is true, and for 3 judges it
    // is false; judge 1 with number 0 gives 0 >= 1, false, so no judge row is enabled before a
    // number is chosen.
    return iNumber >= (iJudge % 2 == 0 ? iJudge + 1 : iJudge);
}

// maxLength stops typing at the record field's size, so a typed name always fits the field it is
// stored in.
QLineEdit *makeEdit(QWidget *parent, const char *pszName, int maxLength)
{
    auto *pEdit = new QLineEdit(parent);
    pEdit->setObjectName(pszName);
    pEdit->setMaxLength(maxLength);
    return pEdit;
}

} // namespace

TFormJury::TFormJury(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("TFormJury");
    setWindowTitle(QStringLiteral("Add/Change Jury"));

    GroupBoxJury = new QGroupBox(QStringLiteral(" Jury "), this);
    GroupBoxJury->setObjectName("GroupBoxJury");
    EDRefree = makeEdit(GroupBoxJury, "EDRefree", SZ_PERSON_NAME);
    EDRefereeNat = makeEdit(GroupBoxJury, "EDRefereeNat", SZ_NATION);
    EDAssistent = makeEdit(GroupBoxJury, "EDAssistent", SZ_PERSON_NAME);
    EDAssistentNat = makeEdit(GroupBoxJury, "EDAssistentNat", SZ_NATION);
    CBNumberJudges = new QComboBox(GroupBoxJury);
    CBNumberJudges->setObjectName("CBNumberJudges");
    // Object names count from 1 (EDJName1, EDJNat1, ...), one above the array index.
    for (int i = 0; i < MaxJudges; ++i) {
        EDJName[i] =
            makeEdit(GroupBoxJury, QStringLiteral("EDJName%1").arg(i + 1).toLatin1().constData(), SZ_PERSON_NAME);
        EDJNat[i] = makeEdit(GroupBoxJury, QStringLiteral("EDJNat%1").arg(i + 1).toLatin1().constData(), SZ_NATION);
    }
    BitBtnSave = new QPushButton(QStringLiteral("Save"), this);
    BitBtnSave->setObjectName("BitBtnSave");

    auto *pGrid = new QGridLayout(GroupBoxJury);
    int row = 0;
    // Each call fills the next grid row and returns its label, so the judge labels can be greyed
    // together with their fields.
    auto addRow = [&](const QString &label, QWidget *pName, QWidget *pNat) -> QLabel * {
        auto *pLabel = new QLabel(label, GroupBoxJury);
        pGrid->addWidget(pLabel, row, 0);
        pGrid->addWidget(pName, row, 1);
        if (pNat)
            pGrid->addWidget(pNat, row, 2);
        ++row;
        return pLabel;
    };
    addRow(QStringLiteral("Referee"), EDRefree, EDRefereeNat);
    addRow(QStringLiteral("Assistent"), EDAssistent, EDAssistentNat);
    addRow(QStringLiteral("Number of Judges"), CBNumberJudges, nullptr);
    for (int i = 0; i < MaxJudges; ++i)
        m_pJudgeLabel[i] = addRow(QStringLiteral("Judge %1").arg(i + 1), EDJName[i], EDJNat[i]);
    pGrid->setColumnStretch(1, 1);
    // Names get room for a whole name of the data file; nations are codes.
    for (int i = 0; i < 4 + 2 * MaxJudges; ++i) {
        // allEdits puts names at even indexes and nations at odd ones, so the parity alone picks
        // the width.
        QLineEdit *pEdit = allEdits(i);
        if (i % 2 == 0)
            rol::setFieldMinimumChars(pEdit, kShownNameChars);
        else
            rol::setFieldFixedChars(pEdit, SZ_NATION + 1);
    }

    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(BitBtnSave);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(GroupBoxJury);
    pLayout->addLayout(pButtons);
    pLayout->addStretch();

    // Down the form: each name, then its nation.
    QWidget *pPrev = EDRefree;
    // Each call links the previous widget to the next, so Tab follows the rows from top to bottom.
    auto chain = [&](QWidget *pNext) {
        setTabOrder(pPrev, pNext);
        pPrev = pNext;
    };
    chain(EDRefereeNat);
    chain(EDAssistent);
    chain(EDAssistentNat);
    chain(CBNumberJudges);
    for (int i = 0; i < MaxJudges; ++i) {
        chain(EDJName[i]);
        chain(EDJNat[i]);
    }
    chain(BitBtnSave);

    for (int i = 0; i < 4 + 2 * MaxJudges; ++i) {
        QLineEdit *pEdit = allEdits(i);
        // The edit is captured so that editExit reads that field's own modified flag.
        connect(pEdit, &QLineEdit::editingFinished, this, [this, pEdit] { editExit(pEdit); });
    }
    // activated is sent only for a user's choice, not for setCurrentIndex in setCompetition, so
    // filling the page never marks it modified.
    connect(CBNumberJudges, QOverload<int>::of(&QComboBox::activated), this, [this](int) { numberChosen(); });
    CBNumberJudges->installEventFilter(this);
    connect(BitBtnSave, &QPushButton::clicked, this, &TFormJury::BitBtnSaveClick);

    // Starts empty, with every judge row greyed, until a competition is given.
    setCompetition(nullptr);
}

// Maps 0..3 to referee, referee nation, assistant and assistant nation, and from 4 on to
// alternating judge name and nation; for example i = 7 gives (7 - 4) / 2 = 1 with an odd
// remainder, so EDJNat[1].
QLineEdit *TFormJury::allEdits(int i) const
{
    switch (i) {
    case 0:
        return EDRefree;
    case 1:
        return EDRefereeNat;
    case 2:
        return EDAssistent;
    case 3:
        return EDAssistentNat;
    default:
        return (i - 4) % 2 == 0 ? EDJName[(i - 4) / 2] : EDJNat[(i - 4) / 2];
    }
}

void TFormJury::setCompetition(_Competition *pComp)
{
    debugPrint("TFormJury::FormShow\n");
    m_pComp = pComp;
    m_bModified = false;
    m_iNumber = 0;
    for (int i = 0; i < 4 + 2 * MaxJudges; ++i) {
        allEdits(i)->clear();
        allEdits(i)->setModified(false);
    }
    // The list is rebuilt with no current entry, so no number shows until a stored odd count
    // selects one.
    CBNumberJudges->clear();
    for (int n : kListNumbers)
        CBNumberJudges->addItem(QString::number(n));
    CBNumberJudges->setCurrentIndex(-1);
    BitBtnSave->setEnabled(false);
    // Greys every judge row, because m_iNumber is 0 here, even when pComp is null.
    updateJudgeRows();
    if (!pComp)
        return;

    const KDA &kda = pComp->data();
    m_iNumber = kda.cntJudges;
    updateJudgeRows();
    // When no judges are stored, the referee and assistant fields stay empty as well.
    if (m_iNumber <= 0)
        return;
    // An even stored count leaves the list blank, and Save stays disabled until a number is
    // chosen; its rows still follow judgeUsed (4 enables judges 1 to 3).
    if (m_iNumber % 2 == 1)
        CBNumberJudges->setCurrentIndex(CBNumberJudges->findText(QString::number(m_iNumber)));
    rol::setFieldText(EDRefree, rol::recordTextToWidget(rol::fieldStr(kda.szReferee)));
    rol::setFieldText(EDRefereeNat, rol::recordTextToWidget(rol::fieldStr(kda.szRefereeNat)));
    rol::setFieldText(EDAssistent, rol::recordTextToWidget(rol::fieldStr(kda.szAssistent)));
    rol::setFieldText(EDAssistentNat, rol::recordTextToWidget(rol::fieldStr(kda.szAssistentNat)));
    for (int j = 1; j <= MaxJudges; ++j) {
        if (!judgeUsed(j, m_iNumber))
            continue;
        rol::setFieldText(EDJName[j - 1], rol::recordTextToWidget(rol::fieldStr(kda.Judge[j - 1].szName)));
        rol::setFieldText(EDJNat[j - 1], rol::recordTextToWidget(rol::fieldStr(kda.Judge[j - 1].szNation)));
    }
}

void TFormJury::showEvent(QShowEvent *pEvent)
{
    QWidget::showEvent(pEvent);
    // Each time the page is shown, typing starts at the referee.
    EDRefree->setFocus();
}

void TFormJury::editExit(QLineEdit *pEdit)
{
    // The field's flag is reset once it has been added to m_bModified, so a later leave without
    // typing adds nothing new.
    if (pEdit->isModified()) {
        m_bModified = true;
        pEdit->setModified(false);
    }
    updateSave();
}

bool TFormJury::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    // Leaving the list counts as a choice; its own popup taking the focus, or
    // another window becoming active, is not leaving it.
    if (pWatched == CBNumberJudges && pEvent->type() == QEvent::FocusOut) {
        // A popup opening or the window losing activation is not a choice, and neither is a focus
        // loss while the list's view is still visible.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(pEvent)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !CBNumberJudges->view()->isVisible())
            numberChosen();
    }
    // The event is passed on, so the combo box still handles its own focus loss.
    return QWidget::eventFilter(pWatched, pEvent);
}

void TFormJury::numberChosen()
{
    const int index = CBNumberJudges->currentIndex();
    // The current index is turned back into a count through kListNumbers; index -1 (nothing
    // chosen) gives 0.
    const int n = index >= 0 && index < static_cast<int>(std::size(kListNumbers)) ? kListNumbers[index] : 0;
    // An invalid number beeps and takes the focus back, so the user cannot leave the list without
    // a choice.
    if (!isValidNumber(n)) {
        rol::beep();
        CBNumberJudges->setFocus();
    } else if (n != m_iNumber) {
        m_iNumber = n;
        m_bModified = true;
        updateJudgeRows();
    }
    updateSave();
}

void TFormJury::updateJudgeRows()
{
    // Judges beyond the number are not saved, so they are not offered.
    for (int j = 1; j <= MaxJudges; ++j) {
        const bool bUsed = judgeUsed(j, m_iNumber);
        m_pJudgeLabel[j - 1]->setEnabled(bUsed);
        EDJName[j - 1]->setEnabled(bUsed);
        EDJNat[j - 1]->setEnabled(bUsed);
    }
}

void TFormJury::updateSave()
{
    BitBtnSave->setEnabled(m_bModified && isValidNumber(m_iNumber));
    // Typed edits keep the main window from leaving the page without asking.
    if (m_bModified && m_pComp)
        m_pComp->setAllowChange(false);
}

void TFormJury::BitBtnSaveClick()
{
    // Save is also reachable as a slot, so it checks again that there is a competition and a valid
    // number.
    if (!m_pComp || !isValidNumber(m_iNumber))
        return;
    // Every text is converted before anything changes, so a refused character
    // leaves the competition as it was.
    std::string texts[4 + 2 * MaxJudges];
    for (int i = 0; i < 4 + 2 * MaxJudges; ++i) {
        if (!rol::widgetTextToRecord(allEdits(i)->text(), texts[i])) {
            allEdits(i)->setFocus();
            return;
        }
    }
    const int cntJudges = m_iNumber;
    // The jury is cleared before writing, and afterwards only the judges that judgeUsed admits for
    // cntJudges are filled.
    const bool bSaved = rol::StoreEditReported(m_pComp, [&texts, cntJudges](_Competition &comp) {
        KDA &kda = comp.data();
        comp.clearJury();
        kda.cntJudges = static_cast<int16_t>(cntJudges);
        rol::setField(kda.szReferee, texts[0]);
        rol::setField(kda.szRefereeNat, texts[1]);
        rol::setField(kda.szAssistent, texts[2]);
        rol::setField(kda.szAssistentNat, texts[3]);
        for (int j = 1; j <= MaxJudges; ++j) {
            if (!judgeUsed(j, cntJudges))
                continue;
            rol::setField(kda.Judge[j - 1].szName, texts[4 + 2 * (j - 1)]);
            rol::setField(kda.Judge[j - 1].szNation, texts[5 + 2 * (j - 1)]);
        }
    });
    // The page change is allowed again after any attempt; a failed store keeps m_bModified set and
    // Save enabled so the user can try again.
    m_pComp->setAllowChange(true);
    m_bModified = !bSaved;
    BitBtnSave->setEnabled(!bSaved);
}

void TTVHFormJury::doBefore(_Competition *pComp)
{
    // Refills the page each time its node is shown, which drops any unsaved typing.
    m_pForm->setCompetition(pComp);
}

// The page has nothing to do when it is left, printed or copied.
void TTVHFormJury::doAfter(_Competition *) {}

void TTVHFormJury::doPrint(_Competition *) {}

void TTVHFormJury::doCopy(_Competition *) {}

bool TTVHFormJury::canSelect(_Competition *)
{
    // The page can be selected for any competition, including a null one.
    return true;
}
