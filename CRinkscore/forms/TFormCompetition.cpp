/*
 * Builds the competition details page: four text edits, a radio group for the kind and one for the
 * rule set, and a "Save" button, all feeding one cModCompetition model. Typing marks the model
 * changed, leaving an edit converts its text into the model, and a radio click sets the kind or
 * calculation method; each path then calls updateState, which blocks a page change and enables
 * "Save". setCompetition reloads the model and every widget. BitBtnSaveClick stores each edit
 * again and then writes the model into the competition. m_refused is shared by editExit and "Save"
 * so that one refused text is handled once.
 */
#include "CRinkscore/forms/TFormCompetition.h"

#include "CRinkscore/forms/roltextedge.h"
#include "CRinkscore/shell/rolmainactions.h"
#include "CRinkscore/widgets/rolfieldtext.h"
#include "model/competition/rolcompetition.h"
#include "model/records/roltypes.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Each index is also the button id that idClicked passes to setKind, so the order of these texts
// must match the kind codes.
const char *const kKindTexts[7] = {"Single", "Pairs", "Dance", "Quartets", "Precision", "Show", "Solo Dance"};
const char *const kRuleTexts[2] = {"International", "German"};
// Parallel to kRuleTexts: rule button i stands for kRuleCodes[i]. The clicked handler and
// setCompetition both rely on this pairing.
const uint8_t kRuleCodes[2] = {CM_CIPA, CM_WOK99};

QLineEdit *makeEdit(QWidget *parent, const char *pszName)
{
    auto *pEdit = new QLineEdit(parent);
    pEdit->setObjectName(pszName);
    return pEdit;
}

// Radio items without a checked one: an exclusive group keeps one checked
// unless its exclusiveness is lifted for the moment.
void checkNone(QButtonGroup *pGroup)
{
    pGroup->setExclusive(false);
    for (QAbstractButton *pButton : pGroup->buttons())
        pButton->setChecked(false);
    pGroup->setExclusive(true);
}

} // namespace

TFormCompetition::TFormCompetition(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("TFormCompetition");
    setWindowTitle(QStringLiteral("Competition Details"));

    EdChamp = makeEdit(this, "EdChamp");
    EdVenue = makeEdit(this, "EdVenue");
    EdDate = makeEdit(this, "EdDate");
    EdComp = makeEdit(this, "EdComp");
    auto *pTexts = new QFormLayout;
    pTexts->addRow(QStringLiteral("Championship"), EdChamp);
    pTexts->addRow(QStringLiteral("Venue"), EdVenue);
    pTexts->addRow(QStringLiteral("Date"), EdDate);
    pTexts->addRow(QStringLiteral("Competition"), EdComp);

    RGCompType = new QGroupBox(QStringLiteral("Competition Type"), this);
    RGCompType->setObjectName("RGCompType");
    m_pKinds = new QButtonGroup(this);
    auto *pKinds = new QVBoxLayout(RGCompType);
    // The button id equals the loop index, so a click on "Dance" (index 2) sends kind 2 to the
    // model.
    for (int i = 0; i < 7; ++i) {
        RBCompType[i] = new QRadioButton(QLatin1String(kKindTexts[i]), RGCompType);
        RBCompType[i]->setObjectName(QStringLiteral("RBCompType%1").arg(i));
        m_pKinds->addButton(RBCompType[i], i);
        pKinds->addWidget(RBCompType[i]);
    }
    RGRules = new QGroupBox(QStringLiteral("Rules"), this);
    RGRules->setObjectName("RGRules");
    m_pRules = new QButtonGroup(this);
    auto *pRules = new QVBoxLayout(RGRules);
    for (int i = 0; i < 2; ++i) {
        RBRules[i] = new QRadioButton(QLatin1String(kRuleTexts[i]), RGRules);
        RBRules[i]->setObjectName(QStringLiteral("RBRules%1").arg(i));
        m_pRules->addButton(RBRules[i], i);
        pRules->addWidget(RBRules[i]);
    }
    pRules->addStretch();

    BitBtnSave = new QPushButton(QStringLiteral("Save"), this);
    BitBtnSave->setObjectName("BitBtnSave");

    auto *pGroups = new QHBoxLayout;
    pGroups->addWidget(RGCompType);
    pGroups->addWidget(RGRules);
    pGroups->addStretch();
    auto *pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(BitBtnSave);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTexts);
    pLayout->addLayout(pGroups);
    pLayout->addLayout(pButtons);
    pLayout->addStretch();

    setTabOrder(EdChamp, EdVenue);
    setTabOrder(EdVenue, EdDate);
    setTabOrder(EdDate, EdComp);
    setTabOrder(EdComp, RBCompType[0]);
    setTabOrder(RBCompType[0], RBRules[0]);
    setTabOrder(RBRules[0], BitBtnSave);

    for (QLineEdit *pEdit : {EdChamp, EdVenue, EdDate, EdComp}) {
        // textEdited fires only for user typing, not for setText, so filling the page in
        // setCompetition does not mark the model changed. Clearing m_refused makes the new text
        // get checked again.
        connect(pEdit, &QLineEdit::textEdited, this, [this] {
            m_refused.clear();
            m_model.setChanged(true);
            updateState();
        });
        // editingFinished comes on Return or when focus leaves, so each edit is converted into the
        // model as soon as the user moves on.
        connect(pEdit, &QLineEdit::editingFinished, this, [this, pEdit] {
            editExit(pEdit);
            updateState();
        });
    }
    connect(m_pKinds, &QButtonGroup::idClicked, this, [this](int id) {
        m_model.setKind(static_cast<uint8_t>(id));
        updateState();
    });
    connect(m_pRules, &QButtonGroup::idClicked, this, [this](int id) {
        m_model.setCalcMethod(kRuleCodes[id]);
        updateState();
    });
    connect(BitBtnSave, &QPushButton::clicked, this, &TFormCompetition::BitBtnSaveClick);

    // Starts with no competition: the model is initialised but not loaded, no radio button is
    // checked and "Save" is disabled.
    setCompetition(nullptr);
}

void TFormCompetition::setCompetition(_Competition *pComp)
{
    m_pComp = pComp;
    m_refused.clear();
    m_model.init();
    if (pComp)
        m_model.load(pComp);

    // The length limits come from the model after init or load, before any text is put into the
    // edits.
    EdChamp->setMaxLength(m_model.getMaxLengthChampionship());
    EdVenue->setMaxLength(m_model.getMaxLengthVenue());
    EdDate->setMaxLength(m_model.getMaxLengthDate());
    EdComp->setMaxLength(m_model.getMaxLengthCompetition());

    // One buffer of the model's TEXT_SIZE is reused for all four texts, and its size is passed to
    // each getter.
    char szText[cModCompetition::TEXT_SIZE];
    m_model.getChampionship(szText, sizeof szText);
    rol::setFieldText(EdChamp, rol::recordTextToWidget(szText));
    m_model.getVenue(szText, sizeof szText);
    rol::setFieldText(EdVenue, rol::recordTextToWidget(szText));
    m_model.getDate(szText, sizeof szText);
    rol::setFieldText(EdDate, rol::recordTextToWidget(szText));
    m_model.getCompetition(szText, sizeof szText);
    rol::setFieldText(EdComp, rol::recordTextToWidget(szText));

    // Both groups are cleared first, so with a null competition, or a code that no button stands
    // for, nothing stays checked from the previous competition.
    checkNone(m_pKinds);
    checkNone(m_pRules);
    if (pComp) {
        uint8_t eKind = 0;
        m_model.getKind(&eKind);
        // The kind is used directly as a button index and is only applied when it is within
        // CK_Max.
        if (eKind <= CK_Max)
            RBCompType[eKind]->setChecked(true);
        uint8_t eMethod = 0;
        m_model.getCalcMethod(&eMethod);
        // A method equal to neither code in kRuleCodes leaves both rule buttons unchecked.
        for (int i = 0; i < 2; ++i)
            if (eMethod == kRuleCodes[i])
                RBRules[i]->setChecked(true);
    }

    // Loading counts as no change, so the page starts with "Save" disabled.
    m_model.setChanged(false);
    BitBtnSave->setEnabled(false);
}

void TFormCompetition::showEvent(QShowEvent *pEvent)
{
    QWidget::showEvent(pEvent);
    EdChamp->setFocus();
}

bool TFormCompetition::editExit(QLineEdit *pEdit)
{
    // A text refused on leaving the edit is not reported again by "Save",
    // which the same click may reach.
    std::string text;
    // The m_refused comparison comes first and short-circuits, so a text that was already refused
    // is rejected without being converted a second time. Either kind of refusal keeps the focus in
    // the edit.
    if (pEdit->text() == m_refused || !rol::widgetTextToRecord(pEdit->text(), text)) {
        m_refused = pEdit->text();
        pEdit->setFocus();
        return false;
    }
    // The edit is identified by pointer, and any other edit falls through to the competition name.
    if (pEdit == EdChamp)
        m_model.setChampionship(text.c_str());
    else if (pEdit == EdVenue)
        m_model.setVenue(text.c_str());
    else if (pEdit == EdDate)
        m_model.setDate(text.c_str());
    else
        m_model.setCompetition(text.c_str());
    return true;
}

void TFormCompetition::updateState()
{
    // The competition's allowChange is set back to true only after a successful save in
    // BitBtnSaveClick.
    if (m_model.getChanged()) {
        if (m_pComp)
            m_pComp->setAllowChange(false);
        BitBtnSave->setEnabled(m_pComp != nullptr);
    } else {
        BitBtnSave->setEnabled(false);
    }
}

void TFormCompetition::BitBtnSaveClick()
{
    if (!m_pComp)
        return;
    // The edit that has the focus has not been left yet; its text counts too.
    for (QLineEdit *pEdit : {EdChamp, EdVenue, EdDate, EdComp})
        if (!editExit(pEdit))
            return;
    // A failed save is shown and the page keeps its edits for another try.
    if (!rol::StoreEditReported(m_pComp, [this](_Competition &comp) { m_model.save(&comp); }))
        return;
    // The competition is released for page changes only after the store succeeded.
    m_pComp->setAllowChange(true);
    m_model.setChanged(false);
    BitBtnSave->setEnabled(false);
}

void TTVHFormCompetition::doBefore(_Competition *pComp)
{
    // Reloads the whole page, and discards any unsaved edits, whenever a competition is passed in.
    m_pForm->setCompetition(pComp);
}

void TTVHFormCompetition::doAfter(_Competition *) {}

void TTVHFormCompetition::doPrint(_Competition *) {}

void TTVHFormCompetition::doCopy(_Competition *) {}

// Any competition can be selected for this page.
bool TTVHFormCompetition::canSelect(_Competition *)
{
    return true;
}
