// The judges' forms: which sheet templates of the external forms generator fit
// a competition, and the order file rurada.sod that tells the generator what
// to print: the template, the event, the competition, the compulsory figures
// or dances and the skaters in skating order, page by page.
//
// Texts are Windows-1252 bytes, as in the records; the order file keeps them so.
#pragma once

#include "model/records/roltypes.h"

#include <cstdint>

// ---- sheet templates ------------------------------------------------------------------

struct sSheetTemplate {
    uint8_t iType;      // the form type
    const char *pszKey; // the template's name in the order file
    uint8_t iOrder;     // skating order listed: 1 compulsory, 2 short, 3 long
    uint8_t cntPerPage; // skaters per page
};

// The template of a form type; null for a type that is not supported.
const sSheetTemplate *FindSheetTemplate(int iFormType);

// Types 36 to 39 print one sheet per compulsory figure or dance.
bool IsSheetPerFigure(int iFormType);

// How often the order file lists the skaters for form type iFormType: once,
// or for the sheets per figure once per compulsory figure or dance. A dance
// competition's original set pattern dance gets no sheet of its own there.
int OrderFilePasses(const KDA &kda, int iFormType);

// ---- the list of forms offered for a competition -------------------------------------------

constexpr int ROL_FORMS_MAX = 64;       // entries of the list
constexpr int ROL_FORMS_LABEL_MAX = 80; // characters of a label

class cRolForms
{
public:
    cRolForms() { clear(); }

    void clear();
    // Appends an entry; the label is cut to ROL_FORMS_LABEL_MAX characters.
    // Returns false (and adds nothing) when the list is full.
    bool add(const char *pszLabel, int iFormType);
    // Fills the list with the forms that fit the competition's kind, rule set
    // and parts. The labels come from the language tables (the second
    // language for the international rule sets).
    void build(const KDA *pKda);

    int count() const { return m_cntEntries; }
    // Entry iIndex, 0 <= iIndex < count().
    const char *getLabel(int iIndex) const;
    int getFormType(int iIndex) const;
    // Index of the first entry of that form type, -1 when there is none.
    int indexOfFormType(int iFormType) const;

private:
    struct sEntry {
        char szLabel[ROL_FORMS_LABEL_MAX + 1];
        uint8_t iFormType;
    };
    sEntry m_Entries[ROL_FORMS_MAX];
    int m_cntEntries;
};

// ---- the order file ------------------------------------------------------------------------------

// The order file's name in the championship folder.
constexpr const char *ORDER_FILE_NAME = "rurada.sod";

// What the user is told when the order file cannot be written, with its caption.
constexpr const char *FORMS_FAILED_TEXT = "Can't create the selected form\r\rHave you entered the skating order?";
constexpr const char *FORMS_FAILED_CAPTION = "Error";

// Writes the order file for form type iFormType. The header carries the date
// and time of rol::now(). Returns false, with a message box where the user
// must be told, when the type is not supported, the skating order of the
// template's part is empty or the file cannot be written. A file that cannot
// be written (its message names the file and the reason) sets
// *pbWriteFailed, so that the caller does not add a question about the
// skating order.
bool WriteOrderFile(const KDA *pKda, const Teilnehmer *pTene, int iFormType, const char *pszFileName,
                    bool *pbWriteFailed = nullptr);
