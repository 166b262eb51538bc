/*
 * Drives an address entry page in three steps: city, street, house number. SetSearchType shows the
 * boxes, list and keyboard of a step, and each key reaches KeyPressed, which in the first two
 * steps asks the engine for candidates through Busca and then rebuilds the list and the set of
 * enabled keys. Choosing a row copies its candidate into direccion and moves one step on; Termina
 * adds the house number and acts by mode. The step, the candidates and the typed texts are shared
 * by nearly all methods, so step is set before anything that branches on it. Load must have found
 * the elements before any other method touches them.
 */
#include "ui/app/TPageMenuAddress.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/CodePage.h"
#include "base/TConfig.h"
#include "base/TConfigRecent.h"
#include "ui/app/ElementosPagina.h"
#include "ui/app/TSkyrelApp.h"
#include "ui/framework/TPDAUIEngine.h"
#include "ui/framework/TPDAUIEngineWinCE.h"
#include "ui/framework/TPDAUIEngineElementBox.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementLabel.h"
#include "ui/framework/TPDAUIEngineElementListBox.h"
#include "ui/framework/TPDAUIEngineElementTextBox.h"

namespace {

constexpr int32_t kTeclaRetroceso = 8;
constexpr int32_t kTeclaEnter = 13;
constexpr int32_t kTeclaEscape = 27;
constexpr int32_t kTeclaAtras = 0x99998;
constexpr int32_t kTeclaAccion = 0x99999;
// The code page of the page's texts.
constexpr int kCp1252 = 1252;
// The commands that carry a candidate number after their first 19 characters.
constexpr char kElegirCiudad[] = "SetSearchTypeStreet";
constexpr char kElegirCalle[] = "SetSearchTypeNumber";
// Both prefixes are exactly this long, so one constant serves the comparison and the start of the
// number: "SetSearchTypeStreet3" leaves "3". A prefix of another length needs its own constant.
constexpr size_t kLargoPrefijo = 19;

// The keyboard layout in the page's code page: each unit that cp1252 holds, the others (lone
// surrogates among them) dropped.
DString A_Cp1252(const std::u16string& u)
{
    DString out;
    for (char16_t c : u) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        char s[4] = {};
        if (Unicode_A_CodePage(Lista_CodePages, kCp1252, &c, 1, s, sizeof s) == 0) continue;
        // A '?' that did not come from a '?' is taken as the converter's replacement for a
        // character it could not map, and is dropped; a real question mark in the layout is kept.
        if (s[0] == '\0' || (s[0] == '?' && c != u'?')) continue;
        s[1] = '\0';
        out += s;
    }
    return out;
}

// The house number of the text: 0 when empty, not all digits, or beyond a 32-bit number.
int32_t Numero_Casa(const char* text)
{
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* fin = nullptr;
    const long long v = std::strtoll(text, &fin, 10);
    // "12" gives 12; "12B" stops at the B and gives 0, and so does "-5".
    if (fin == text || *fin != '\0' || errno == ERANGE || v < 0 || v > INT32_MAX) return 0;
    return static_cast<int32_t>(v);
}

// The candidate number that starts the text (no digits: 0); -1, which no candidate has, for one
// beyond a 32-bit number.
int32_t Numero_Candidato(const char* text)
{
    errno = 0;
    char* fin = nullptr;
    const long long v = std::strtoll(text, &fin, 10);
    // Unlike the house number, trailing text is accepted here. A command with nothing after its
    // prefix therefore means candidate 0, the first row.
    if (fin == text) return 0;
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return -1;
    return static_cast<int32_t>(v);
}

// The text without its last character.
void Quita_Ultimo(DString& text)
{
    const int n = text.strlen();
    if (n > 0) text.Elimina(n - 1, 1);
}

// The last character of the text as a key label.
DString Ultimo(const DString& text)
{
    const int n = text.strlen();
    return n > 0 ? text.Mid(n - 1, 1) : DString("");
}

bool Contiene(const DString& text, char c)
{
    // strchr also finds the terminating zero, so without the first test a key with an empty label
    // would count as contained in every text.
    return c != '\0' && std::strchr(text.c_str(), c) != nullptr;
}

void Pon_Texto(TPDAUIEngineElementTextBox* box, const DString& text)
{
    // Callers also pass the box's own text after shortening it, just to bring the caret to the new
    // end, so this can be a self-assignment. The caret is taken from the box after the text is in
    // place.
    box->text = text;
    box->caret = box->text.strlen();
    box->anchor = -1;
}

}  // namespace

// The application is dereferenced for its UI engine already in the base initializer, so it may not
// be null. The element pointers stay null until Load.
TPageMenuAddress::TPageMenuAddress(TSkyrelApp* app, const DString& title, int32_t mode)
    : TPDAUIEngineElementPage(app->uiEngine), app(app), title(title), mode(mode)
{
}

TPageMenuAddress::~TPageMenuAddress() = default;

void TPageMenuAddress::Load(TPDAUIEngine* e, TPDAUIEngineElementPage* p, TPDAUIEngineElement* parent,
                            TPDAUIEngineXml* node, TFicheroOLM* stream)
{
    // With a node or a stream the base class does all the loading and none of the setup below
    // runs.
    if (node || stream) return TPDAUIEngineElementPage::Load(e, p, parent, node, stream);
    OpenPage(e, this, nullptr, "pageMenuAddress");
    lblTitle = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblTitle");
    boxCity = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxCity");
    txtCity = Elemento_Pagina<TPDAUIEngineElementTextBox>(*this, "txtCity");
    btnCityDelete = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCityDelete");
    boxStreet = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxStreet");
    txtStreet = Elemento_Pagina<TPDAUIEngineElementTextBox>(*this, "txtStreet");
    btnStreetDelete = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnStreetDelete");
    boxStreetNumber = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxStreetNumber");
    txtStreetNumber = Elemento_Pagina<TPDAUIEngineElementTextBox>(*this, "txtStreetNumber");
    btnStreetNumberDelete = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnStreetNumberDelete");
    lblStreetNumberMinimumMaximum = Elemento_Pagina<TPDAUIEngineElementLabel>(*this, "lblStreetNumberMinimumMaximum");
    ltbResult = Elemento_Pagina<TPDAUIEngineElementListBox>(*this, "ltbResult");
    boxLoadingResult = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxLoadingResult");
    boxKeyboard = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxKeyboard");
    boxKeyboardAlphabetic = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxKeyboardAlphabetic");
    boxKeyboardNumeric = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxKeyboardNumeric");
    boxKeyboardPermanent = Elemento_Pagina<TPDAUIEngineElementBox>(*this, "boxKeyboardPermanent");
    btnTemplateKey = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnTemplateKey");
    btnKeyBack = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnKeyBack");
    btnKeySpace = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnKeySpace");
    btnKeyChangeMode = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnKeyChangeMode");
    btnOk = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnOk");
    btnCancel = Elemento_Pagina<TPDAUIEngineElementButton>(*this, "btnCancel");

    // The template is only a source for Clone; it stays hidden and Construye_Teclado makes each
    // copy visible.
    btnTemplateKey->visible = false;
    boxLoadingResult->visible = false;
    txtStreetNumber->onlyAcceptKeyCharNumbers = true;
    if (!title.IsEmpty()) lblTitle->label = title;
    // The layout has to be in place before Construye_Teclado walks it. The conversion leaves one
    // byte per character, which is what lets a key label be cut from a single char there.
    keyboardLayout = A_Cp1252(app->engine.GetCountryKeyboard());
    numericKeyboard = false;
    Construye_Teclado();
    SetFocus(ltbResult);
    RaiseCommand("SetSearchTypeCity");
}

void TPageMenuAddress::Detach()
{
    Vacia_Candidatos();
    // The boxes own the keys, so the pointers are only forgotten here, not deleted, before the
    // base class detaches.
    teclas.Vacia(false);
    TPDAUIEngineElementPage::Detach();
}

void TPageMenuAddress::Refresca()
{
    Relayout();
    Invalidate();
}

void TPageMenuAddress::Vacia_Candidatos()
{
    candidatos.Vacia(true);
}

TPDAUIEngineElementTextBox* TPageMenuAddress::Texto_Paso() const
{
    return step == kPasoCiudad ? txtCity : step == kPasoCalle ? txtStreet : txtStreetNumber;
}

// ---- The keyboard ----

void TPageMenuAddress::Construye_Teclado()
{
    // A square screen types through the device's own input.
    const int32_t escala = engine && engine->scale > 0 ? engine->scale : 1;
    // The size is compared after dividing by the scale: 480x480 at scale 2 counts as 240x240 and
    // gets no on-screen keys, while 240x320 does. The return also skips the labels, the enabling
    // and the new layout below.
    if (engine && engine->screenWidth / escala <= 240 && engine->screenHeight / escala <= 240) {
        boxKeyboardAlphabetic->visible = false;
        boxKeyboardNumeric->visible = false;
        boxKeyboardPermanent->visible = false;
        return;
    }
    // The keys made before go; the skin's own children of the boxes stay, since the page may
    // hold them (a skin may put the template or a permanent key there).
    for (int i = 0; i < teclas.Num(); ++i) {
        // A key may sit in either box, depending on which side of the '|' it came from, so both
        // are searched.
        TPDAUIEngineElement* tecla = &teclas[i];
        for (TPDAUIEngineElementBox* caja : {boxKeyboardAlphabetic, boxKeyboardNumeric})
            if (caja->IndexOfElement(tecla) >= 0) caja->DeleteElement(tecla);
    }
    teclas.Vacia(false);
    boxKeyboardAlphabetic->visible = !numericKeyboard;
    boxKeyboardNumeric->visible = numericKeyboard;
    TPDAUIEngineElementBox* caja = boxKeyboardAlphabetic;
    const char* s = keyboardLayout.c_str();
    for (int i = 0; s[i] != '\0'; ++i) {
        // Only the first '|' switches boxes; a later one becomes an ordinary key of the numeric
        // box. For "AB|12" the keys A and B go to the alphabetic box, 1 and 2 to the numeric one,
        // and the ids are btnKey0, btnKey1, btnKey3 and btnKey4 because the separator uses up an
        // index.
        if (s[i] == '|' && caja == boxKeyboardAlphabetic) {
            caja = boxKeyboardNumeric;
            continue;
        }
        TPDAUIEngineElement* tecla = btnTemplateKey->Clone();
        if (tecla == nullptr) continue;
        caja->AddElement(tecla, nullptr, nullptr);
        teclas.Inserta_En(tecla);
        const char letra[2] = {s[i], '\0'};
        tecla->id = (std::string("btnKey") + std::to_string(i)).c_str();
        tecla->onCommand = "keyPressed";
        tecla->label = letra;
        tecla->visible = true;
    }
    // "_" and "<" are both the visible labels and what KeyPressed recognises as blank and
    // backspace; changing one here means changing it there.
    btnKeySpace->label = "_";
    btnKeySpace->onCommand = "keyPressed";
    btnKeyBack->label = "<";
    btnKeyBack->onCommand = "keyPressed";
    btnKeyChangeMode->label = numericKeyboard ? "ABC" : "123";
    btnKeyChangeMode->onCommand = "changeKeyboardMode";
    // Fresh clones carry the template's enabled state, so the current restriction is applied to
    // them again.
    SetEnabledKeys(allowedKeys);
    Refresca();
}

void TPageMenuAddress::SetEnabledKeys(const DString& text)
{
    // Works on a copy because Construye_Teclado passes allowedKeys itself, which is assigned at
    // the end. The text is put in upper case but the labels are not, so a lower-case label is
    // enabled only by "*".
    DString t = text;
    t.A_Mayusculas(true);
    if (boxKeyboard->visible) {
        if (engine) engine->Log((std::string("SetEnabledKeys('") + t.c_str() + "')").c_str(), 0);
        const bool todas = t == "*";
        for (TPDAUIEngineElementBox* caja : {boxKeyboardAlphabetic, boxKeyboardNumeric, boxKeyboardPermanent})
            for (int i = 0; i < caja->children.Num(); ++i) {
                TPDAUIEngineElement& tecla = caja->children[i];
                const char primera = tecla.label.c_str()[0];
                // A key whose label starts with '!' keeps the enabled state it already has.
                if (primera == '!') continue;
                tecla.enabled = todas || Contiene(t, primera);
            }
        btnKeyChangeMode->enabled = true;
        // Decided after the loop because the key's label is "_", not a blank. A hyphen among the
        // possible characters enables it as well; "*" alone leaves it disabled.
        btnKeySpace->enabled = Contiene(t, ' ') || Contiene(t, '-');
    }
    // Kept even while the keyboard box is hidden, so that a later rebuild applies the latest
    // restriction.
    allowedKeys = t;
}

// ---- The steps ----

void TPageMenuAddress::SetSearchType(int32_t paso)
{
    // Set first: KeyPressed and Rehace_Lista, both reached from below, choose their behaviour by
    // it.
    step = paso;
    if (paso == kPasoCiudad) {
        boxCity->visible = true;
        txtCity->enabled = true;
        // Restores what was typed, not the name that was chosen: after typing "BAR" and picking
        // "BARCELONA", coming back shows "BAR" with its search run again.
        Pon_Texto(txtCity, typedCity);
        boxStreet->visible = false;
        boxStreetNumber->visible = false;
        Pon_Texto(txtStreetNumber, "");
        if (txtCity->text.IsEmpty()) {
            SetEnabledKeys("*");
        } else {
            // Taking off the last character and typing it again runs the ordinary key path, which
            // refreshes candidates, list and enabled keys together. The character must be copied
            // before it is removed.
            const DString ultima = Ultimo(txtCity->text);
            Quita_Ultimo(txtCity->text);
            KeyPressed(ultima);
        }
        ltbResult->visible = true;
        // A city has to come from the list, since direccion is filled from a candidate; typed text
        // alone cannot finish this step.
        btnOk->enabled = false;
        if (ltbResult->items.Num() == 0) Carga_Ciudades_Recientes();
        numericKeyboard = false;
        Construye_Teclado();
        // Comes after Construye_Teclado, because SetEnabledKeys goes by labels and may have
        // switched this key off.
        btnKeyBack->enabled = !txtCity->text.IsEmpty();
        btnCityDelete->visible = btnStreetDelete->visible = btnStreetNumberDelete->visible = true;
        boxKeyboard->flex = boxKeyboardAlphabetic->flex = boxKeyboardNumeric->flex = 0;
        SetFocus(txtCity);
    } else if (paso == kPasoCalle) {
        // In this mode the page is done once a city is chosen: Elige_Ciudad has already filled
        // direccion when it asks for the street step, so the page closes before any street element
        // is shown.
        if (mode == kModoCiudad) {
            Close(1);
            return;
        }
        boxCity->visible = boxStreet->visible = true;
        txtCity->enabled = false;
        txtStreet->enabled = true;
        Pon_Texto(txtStreet, typedStreet);
        Pon_Texto(txtStreetNumber, "");
        boxStreetNumber->visible = false;
        if (txtStreet->text.IsEmpty()) {
            SetEnabledKeys("*");
            // The candidates may still be the cities of the previous step; left in place they
            // would be listed and chosen as streets.
            Vacia_Candidatos();
            Rehace_Lista();
        } else {
            const DString ultima = Ultimo(txtStreet->text);
            Quita_Ultimo(txtStreet->text);
            KeyPressed(ultima);
        }
        ltbResult->visible = true;
        // Set after the retyping above, which switches the button off through Tecla_Calle. On
        // entering the step, "ok" can thus finish with what direccion already holds; the next key
        // that completes a search disables it again.
        btnOk->enabled = true;
        numericKeyboard = false;
        Construye_Teclado();
        btnKeyBack->enabled = !txtStreet->text.IsEmpty();
        btnCityDelete->visible = false;
        btnStreetDelete->visible = btnStreetNumberDelete->visible = true;
        boxKeyboard->flex = boxKeyboardAlphabetic->flex = boxKeyboardNumeric->flex = 0;
        SetFocus(txtStreet);
    } else {
        boxCity->visible = boxStreet->visible = boxStreetNumber->visible = true;
        txtCity->enabled = txtStreet->enabled = false;
        txtStreetNumber->enabled = true;
        // Both limits at 0 count as no known range and hide the label; 1 and 99 show "[1..99]".
        // They come from the street candidate that Elige_Calle copied into direccion.
        const bool rango = direccion.number_first != 0 || direccion.number_last != 0;
        lblStreetNumberMinimumMaximum->visible = rango;
        if (rango) {
            lblStreetNumberMinimumMaximum->label = (std::string("[") + std::to_string(direccion.number_first) + ".." +
                                                    std::to_string(direccion.number_last) + "]")
                                                       .c_str();
        }
        SetEnabledKeys("*");
        ltbResult->visible = false;
        btnOk->enabled = true;
        // No list belongs to this step. Emptying the candidates also makes any late choice by
        // index fall outside the range and be ignored.
        Vacia_Candidatos();
        Rehace_Lista();
        numericKeyboard = true;
        Construye_Teclado();
        btnKeyBack->enabled = !txtStreetNumber->text.IsEmpty();
        btnCityDelete->visible = btnStreetDelete->visible = false;
        btnStreetNumberDelete->visible = true;
        boxKeyboard->flex = boxKeyboardAlphabetic->flex = boxKeyboardNumeric->flex = 1;
        SetFocus(txtStreetNumber);
    }
    Refresca();
}

// ---- Typing ----

bool TPageMenuAddress::Busca(TGeoCode& query, DString& next)
{
    // Created as non-owning because each result is either handed to candidatos, which deletes its
    // contents, or deleted in the loop below.
    VectorP<TGeoCode> resultados(0, 10, false);
    next = "";
    const bool ok = app->engine.Geocode_a_Coords(query, resultados, 0, kMaxCandidatos, next);
    // A failed search leaves the old candidates alone, so the rows already on screen still match
    // them.
    if (ok) Vacia_Candidatos();
    // The candidates take the results over; beyond the most a search lists they are dropped.
    for (int i = 0; i < resultados.Num(); ++i) {
        TGeoCode* g = &resultados[i];
        if (ok && candidatos.Num() < kMaxCandidatos)
            candidatos.Inserta_En(g);
        else
            delete g;
    }
    next.SimplificaAcentosEnyesEtc();
    return ok;
}

void TPageMenuAddress::KeyPressed(const DString& label)
{
    // The label is copied before anything else happens, since a step change further down may
    // rebuild the keyboard. Keys are handled in upper case from here on.
    DString tecla = label == "_" ? DString(" ") : label;
    tecla.A_Mayusculas(true);
    const bool atras = tecla == "<";
    if (step == kPasoCiudad) {
        Tecla_Ciudad(tecla, atras);
    } else if (step == kPasoCalle) {
        Tecla_Calle(tecla, atras);
    } else {
        if (atras)
            Quita_Ultimo(txtStreetNumber->text);
        else
            txtStreetNumber->text += tecla;
        Pon_Texto(txtStreetNumber, txtStreetNumber->text);
        SetEnabledKeys("*");
        // Erasing the last digit disables "ok", although entering the step with an empty number
        // leaves it enabled.
        btnKeyBack->enabled = btnOk->enabled = !txtStreetNumber->text.IsEmpty();
    }
    Invalidate();
}

void TPageMenuAddress::Tecla_Ciudad(const DString& tecla, bool atras)
{
    TGeoCode query;
    // Backspace shortens the box at once, before the search. A typed character goes only into the
    // query and reaches the box after the search succeeds: with "MAD" shown, "R" searches "MADR",
    // and a failure leaves "MAD".
    if (atras) {
        Quita_Ultimo(txtCity->text);
        Pon_Texto(txtCity, txtCity->text);
        query.city = txtCity->text;
    } else {
        query.city = txtCity->text;
        query.city += tecla;
    }
    query.street = "";
    DString next;
    if (!Busca(query, next)) return;
    Rehace_Lista();
    // Nothing is left to restrict by, so all letters open up again instead of only those returned
    // by the search.
    if (txtCity->text.IsEmpty() && atras) {
        SetEnabledKeys("*");
    } else {
        if (!atras) {
            DString texto = txtCity->text;
            texto += tecla;
            texto.A_Mayusculas(true);
            Pon_Texto(txtCity, texto);
        }
        SetEnabledKeys(next);
    }
    btnOk->enabled = false;
    btnKeyBack->enabled = !txtCity->text.IsEmpty();
}

void TPageMenuAddress::Tecla_Calle(const DString& primera, bool atras)
{
    DString tecla = primera;
    bool buscada = false;
    DString next_previo;
    // Each round searches for the street with one more character, and may go round again with a
    // character the engine gives as the only continuation. With "GRAN V", next "I" and the
    // candidate "GRAN VIA", it types "I", then "A" if that is again the only one, and stops
    // because the candidate ends there.
    for (;;) {
        TGeoCode query;
        query.city = txtCity->text;
        query.city_index = cityReference;
        DString calle = txtStreet->text;
        if (atras) {
            Quita_Ultimo(calle);
            if (calle.IsEmpty()) {
                Pon_Texto(txtStreet, "");
                // Must be emptied before re-entering the step, which copies typedStreet back into
                // the box. The re-entry also clears the list and enables the letters, so no search
                // for an empty street is made.
                typedStreet = "";
                SetSearchType(kPasoCalle);
                return;
            }
        } else {
            calle += tecla;
        }
        query.street = calle;
        DString next;
        const bool ok = Busca(query, next);
        // The query is passed by reference and the engine may change the index, so it is kept for
        // the next search, also when this one failed.
        cityReference = query.city_index;
        if (!ok) {
            // A completion that finds nothing further stops where it stands.
            if (!buscada) return;
            SetEnabledKeys(next_previo);
            break;
        }
        buscada = true;
        Rehace_Lista();
        Pon_Texto(txtStreet, calle);
        // Backspace never completes by itself; otherwise the only possible letter would be typed
        // back as soon as it was erased.
        if (atras) {
            SetEnabledKeys(next);
            break;
        }
        // One letter can follow: it is typed by itself while no candidate's street ends here
        // and the text is shorter than the longest candidate's street.
        bool termina = false;
        int32_t mas_larga = 0;
        for (int i = 0; i < candidatos.Num(); ++i) {
            const DString& s = candidatos[i].street;
            const int n = s.strlen();
            if (n > mas_larga) mas_larga = n;
            // The typed text ends a candidate when its position equals the difference in length:
            // in "GRAN VIA" the text "GRAN VIA" is at 0 = 8 - 8, whereas "GRAN VI" is at 0 and not
            // at 1. One such street stops the completion so that it can be chosen.
            if (s.strstrpos(calle.c_str(), 0, false, true, true) == n - calle.strlen()) termina = true;
        }
        if (next.strlen() == 1 && !termina && calle.strlen() < mas_larga) {
            tecla = next;
            tecla.A_Mayusculas(true);
            next_previo = next;
            continue;
        }
        SetEnabledKeys(next);
        break;
    }
    btnOk->enabled = false;
    btnKeyBack->enabled = !txtStreet->text.IsEmpty();
}

// ---- The list ----

void TPageMenuAddress::Rehace_Lista()
{
    // Row i stands for candidate i; Elige_Candidato uses the row number directly as the index.
    // Rows may not be skipped, sorted or filtered here without changing that.
    ltbResult->ClearItems();
    ltbResult->selectedIndex = -1;
    if (step != kPasoNumero) {
        for (int i = 0; i < candidatos.Num(); ++i) {
            const TGeoCode& g = candidatos[i];
            TPDAUIEngineElementListBox::ListBoxItem& fila = ltbResult->AddItem();
            if (step == kPasoCiudad) {
                fila.text = g.city;
                // The postcode tells apart places of the same name, as in "Toledo (45001)"; recent
                // cities have only their name set and show it alone.
                if (!g.postcode.IsEmpty()) {
                    fila.text += " (";
                    fila.text += g.postcode;
                    fila.text += ")";
                }
                fila.image = resources.GetImage("commonCity");
            } else {
                fila.text = g.street;
                fila.image = resources.GetImage("commonStreet");
            }
        }
    }
    // The first row is preselected so that a choice is ready at once; an empty list keeps -1.
    if (ltbResult->items.Num() > 0) ltbResult->selectedIndex = 0;
    ltbResult->EnsureItemVisible(ltbResult->selectedIndex);
    Relayout();
}

void TPageMenuAddress::Carga_Ciudades_Recientes()
{
    // Recent cities become ordinary candidates with just the city filled in, so listing and
    // choosing need no special case. Without a configuration the list ends up empty.
    Vacia_Candidatos();
    if (app->engine.config) {
        TConfigRecent& lista = app->engine.config->Recent_Cities;
        lista.ReadRecents();
        for (int i = 0; i < lista.Count(); ++i) {
            const DString ciudad = lista.Get(i);
            if (ciudad.IsEmpty()) continue;
            auto* g = new TGeoCode();
            g->city = ciudad;
            candidatos.Inserta_En(g);
        }
    }
    Rehace_Lista();
}

void TPageMenuAddress::Revalida()
{
    TPDAUIEngineElementTextBox* box = Texto_Paso();
    if (box->text.IsEmpty()) {
        SetEnabledKeys("*");
        return;
    }
    // Replays the last character so that text changed directly in the box gets its search: "tole"
    // becomes "TOL", and KeyPressed adds "E" and searches "TOLE". In the number step "12" is cut
    // to "1" and the "2" typed again.
    const DString ultima = Ultimo(box->text);
    Quita_Ultimo(box->text);
    if (step == kPasoCiudad) box->text.A_Mayusculas(true);
    Pon_Texto(box, box->text);
    KeyPressed(ultima);
}

// ---- Choosing ----

void TPageMenuAddress::Elige_Ciudad(int32_t n)
{
    // Also rejects the -1 that Numero_Candidato gives for a number too large.
    if (n < 0 || n >= candidatos.Num()) return;
    // Copied before the step changes, because entering the next step may delete the candidates.
    direccion = candidatos[n];
    cityReference = direccion.city_index;
    DString ciudad = direccion.city;
    ciudad.A_Mayusculas(true);
    Pon_Texto(txtCity, ciudad);
    Pon_Texto(txtStreet, "");
    // The name is stored as the candidate has it, not in the upper case shown in the box.
    if (app->engine.config) app->engine.config->Recent_Cities.Nuevo_Archivo(direccion.city.c_str());
    SetSearchType(kPasoCalle);
}

void TPageMenuAddress::Elige_Calle(int32_t n)
{
    if (n < 0 || n >= candidatos.Num()) return;
    // Replaces the whole address, city fields included, with the street candidate's; the number
    // step reads its limits from here.
    direccion = candidatos[n];
    Pon_Texto(txtStreet, direccion.street);
    SetSearchType(kPasoNumero);
}

void TPageMenuAddress::Elige_Candidato()
{
    const int32_t i = ltbResult->SelectedItem();
    if (i < 0 || i >= candidatos.Num()) return;
    if (step == kPasoCalle) {
        // Saved before Elige_Calle overwrites the box with the full street name, so that "cancel"
        // in the number step returns to the typed text.
        typedStreet = txtStreet->text;
        Elige_Calle(i);
    } else if (step == kPasoCiudad) {
        typedCity = txtCity->text;
        // A street typed for an earlier city would otherwise be restored and searched in the new
        // one.
        typedStreet = "";
        Elige_Ciudad(i);
    }
}

void TPageMenuAddress::Termina()
{
    direccion.tipo = 1;
    // A number left empty or not valid becomes 0 and does not stop the page from finishing.
    direccion.streetnum = Numero_Casa(txtStreetNumber->text.c_str());
    switch (mode) {
    case kModoIrA:
        app->engine.Moving_Map_Goto_Geocode(direccion);
        break;
    case kModoHome:
        app->engine.SetHomePosition(direccion, true);
        break;
    case kModoRespuesta:
        app->engine.EndAskGeoCode(1, direccion);
        break;
    // The remaining modes need no action: the opener reads the result through Direccion().
    default:
        break;
    }
    Close(1);
}

// ---- Input ----

void TPageMenuAddress::OnKeyDown(int32_t key, bool& handled)
{
    if (key == kTeclaEnter || key == kTeclaAccion) {
        if (step == kPasoNumero) {
            RaiseCommand("ok");
            handled = true;
            return;
        }
        // With no candidates the key falls through to the base page at the end.
        if (candidatos.Num() > 0 && ltbResult->items.Num() > 0) {
            // Unless the focus is on the list, Enter takes the first candidate, whatever row was
            // selected before.
            if (focusedElement != ltbResult) ltbResult->selectedIndex = 0;
            ltbResult->RaiseCommand(ltbResult->onCommand.c_str(), 0, 0, false);
            handled = true;
            return;
        }
    } else if (key == kTeclaEscape || key == kTeclaAtras) {
        RaiseCommand("cancel");
        handled = true;
        return;
    } else if (key == kTeclaRetroceso && !reenviando) {
        // What the text box declines climbs back to the page: it is not handed on again.
        reenviando = true;
        Texto_Paso()->OnKeyDown(key, handled);
        reenviando = false;
        if (handled) return;
    }
    TPDAUIEngineElementPage::OnKeyDown(key, handled);
}

void TPageMenuAddress::OnChar(int32_t character, bool& handled)
{
    // The flag breaks the loop when the text box passes a character it declined back up to the
    // page; it then goes on to the base class.
    if (!reenviando) {
        reenviando = true;
        Texto_Paso()->OnChar(character, handled);
        reenviando = false;
    }
    if (!handled) TPDAUIEngineElementPage::OnChar(character, handled);
}

void TPageMenuAddress::OnCommand(TPDAUIEngineCommand& c)
{
    const std::string nombre = c.name.c_str();
    if (nombre == "ok") {
        Termina();
    } else if (nombre == "cancel") {
        // Goes back one step at a time, number to street to city, and closes the page with 0 only
        // from the city step.
        if (step == kPasoCalle) {
            SetSearchType(kPasoCiudad);
        } else if (step == kPasoNumero) {
            SetSearchType(kPasoCalle);
        } else {
            // Only the engine's own question is answered: another pending question of the
            // viewer is none of this page's.
            if (mode == kModoRespuesta) {
                TGeoCode nada;
                app->engine.EndAskGeoCode(0, nada);
            }
            Close(0);
        }
    } else if (nombre == "changeKeyboardMode") {
        numericKeyboard = !numericKeyboard;
        Construye_Teclado();
    } else if (nombre == "deleteCity") {
        Pon_Texto(txtCity, "");
        // This is what really clears the city, as SetSearchType refills the box from typedCity.
        typedCity = "";
        SetSearchType(kPasoCiudad);
        // Called explicitly because SetSearchType loads the recent cities only into an empty list,
        // and rows for the deleted text may still be there.
        Carga_Ciudades_Recientes();
        Refresca();
    } else if (nombre == "deleteStreet") {
        Pon_Texto(txtStreet, "");
        typedStreet = "";
        SetSearchType(kPasoCalle);
    } else if (nombre == "deleteStreetNumber") {
        Pon_Texto(txtStreetNumber, "");
        SetSearchType(kPasoNumero);
    } else if (nombre == "resultListElementSelected") {
        Elige_Candidato();
    } else if (nombre == "refreshEnabledKeys") {
        Revalida();
    } else if (nombre == "keyPressed") {
        // The key is identified by its label alone, so the command does nothing without a sender.
        if (c.sender) KeyPressed(c.sender->label);
    } else if (nombre == "SetSearchTypeCity") {
        SetSearchType(kPasoCiudad);
    } else if (nombre.compare(0, kLargoPrefijo, kElegirCiudad) == 0) {
        // Despite its name the command chooses a city: "SetSearchTypeStreet2" takes candidate 2,
        // the third row, and then moves to the street step. The one below does the same for a
        // street and the number step.
        Elige_Ciudad(Numero_Candidato(nombre.c_str() + kLargoPrefijo));
    } else if (nombre.compare(0, kLargoPrefijo, kElegirCalle) == 0) {
        Elige_Calle(Numero_Candidato(nombre.c_str() + kLargoPrefijo));
    } else {
        c.handled = 0;
    }
}

