// The device layer's small dialogs, headless over the resource module's templates: the dialog fake
// runs each test's taps inside the dialog's loop.
#include "gps/DialogosDispositivo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/LineasIdioma.h"
#include "base/PocketSH.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TStringNomFitx.h"
#include "base/Ventanas.h"
#include "platform/MountFixture.h"
#include "platform/ui/UiHooks.h"
#include "platform/window/DialogFake.h"
#include "platform/window/Window.h"
#include "support/DialogosPrueba.h"
#include "tracks/TVolGPS.h"

namespace {

intptr_t Procedimiento_Dueno(plat::HWND, uint32_t, uintptr_t, intptr_t) { return 0; }

class DialogosDispositivoTest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        std::filesystem::copy_file(std::string(ORVEX_SHIPPED_DATA_DIR) + "/idioma.def", Host("shipped/idioma.def"));
        DString error;
        ASSERT_TRUE(idioma.Init2(0, error, -1)) << error.c_str();
        idioma_motor = Idioma_GPS;
        Idioma_GPS = &idioma;
        static const uint16_t clase = [] {
            const plat::WindowClass c{0, &Procedimiento_Dueno, u"OrvexDialogOwnerTest"};
            return plat::RegisterClassW(&c);
        }();
        ASSERT_NE(clase, 0);
        dueno = plat::CreateWindowExW(0, u"OrvexDialogOwnerTest", u"owner", 0, 0, 0, 240, 320, nullptr, nullptr,
                                      nullptr, nullptr);
        hWndPadreDialogos = dueno;
        PocketSH.Vincula();
        PocketSH.sip_preference.store(Sip);
        sip.clear();
    }
    void TearDown() override
    {
        Desvincula_PocketSH();
        hWndPadreDialogos = nullptr;
        plat::DestroyWindow(dueno);
        Idioma_GPS = idioma_motor;
        MountFixture::TearDown();
    }
    // Runs accion whenever template id opens, checking what every small dialog shares first.
    void Al_Abrir(int id, std::function<void(plat::HWND)> accion)
    {
        dialogos.Al_Abrir(id, [this, accion](plat::HWND d) {
            ++abiertos;
            EXPECT_EQ(hWndPadreDialogos, d) << "the dialog owns the engine's dialogs while open";
            EXPECT_NE(uint32_t(plat::GetWindowLongW(d, plat::GWL_EXSTYLE)) & kEstiloBotonOk, 0u)
                << "the caption's OK button";
            EXPECT_EQ(Texto_Item(d, plat::IDOK), Texto_Idioma_GPS(kIdiBotonAceptar));
            EXPECT_EQ(Texto_Item(d, plat::IDCANCEL), Texto_Idioma_GPS(kIdiBotonCancelar));
            accion(d);
        });
    }
    static int Sip(plat::HWND, int estado)
    {
        sip.push_back(estado);
        return 1;
    }

    static inline std::vector<int> sip;
    TIdiomaDefGPS idioma;
    TIdiomaDefGPS* idioma_motor = nullptr;
    RecursosPrueba recursos;
    plat::DialogFake dialogos;
    plat::HWND dueno = nullptr;
    int abiertos = 0;
};

void Llena(Vector<DString>& lista, const std::vector<std::string>& textos)
{
    for (const std::string& t : textos) lista.Insert(DString(t.c_str()));
}

// The list choice: the entries in order, the initial selection (none for -5 or past the list),
// OK refused without a selection, the answer or -1.
TEST_F(DialogosDispositivoTest, ListChoice)
{
    const std::string larga(10000, 'x');
    struct Caso {
        const char* nombre;
        std::vector<std::string> textos;
        int inicial;
        int seleccion;       // the list's selection once open
        int elige;           // selected before OK (-1: none); -2: Cancel instead of OK
        int resultado;
    };
    const Caso casos[] = {
        {"initial kept", {"Alpha", "Beta", "Gamma"}, 1, 1, -1, 1},
        {"another chosen", {"Alpha", "Beta", "Gamma"}, 0, 0, 2, 2},
        {"none shown for -1", {"Alpha", "Beta"}, -1, -1, 0, 0},
        {"none shown for -5", {"Alpha", "Beta"}, -5, -1, 1, 1},
        {"none shown past the list", {"Alpha", "Beta"}, 2, -1, -1, -1},
        {"cancelled", {"Alpha", "Beta"}, 1, 1, -2, -1},
        {"empty list", {}, 0, -1, -1, -1},
        {"long texts", {larga, "b"}, 0, 0, -1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string etiqueta = std::string(c.nombre) == "long texts" ? larga : "Channel:";
        Al_Abrir(kPlantillaEleccion, [&](plat::HWND d) {
            EXPECT_EQ(plat::Utf16ToUtf8(plat::GetDialogTitle(d)), etiqueta + " title");
            EXPECT_EQ(Texto_Item(d, kItemEleccionEtiqueta), etiqueta);
            EXPECT_EQ(Entradas_Lista(d, kItemEleccionLista), c.textos);
            EXPECT_EQ(plat::SendDlgItemMessageW(d, kItemEleccionLista, plat::CB_GETCURSEL, 0, 0), c.seleccion);
            EXPECT_EQ(plat::GetDlgFocusId(d), kItemEleccionLista);
            if (c.elige == -2) {
                Pulsa(d, plat::IDCANCEL);
                return;
            }
            if (c.elige >= 0) plat::SendDlgItemMessageW(d, kItemEleccionLista, plat::CB_SETCURSEL, uintptr_t(c.elige), 0);
            Pulsa(d, plat::IDOK);
            if (plat::SendDlgItemMessageW(d, kItemEleccionLista, plat::CB_GETCURSEL, 0, 0) < 0) {
                EXPECT_TRUE(plat::IsDialog(d)) << "OK without a selection keeps the dialog";
                Pulsa(d, plat::IDCANCEL);
            }
        });
        Vector<DString> lista(4, 4);
        Llena(lista, c.textos);
        EXPECT_EQ(Elige_Opcion_Lista(lista, etiqueta.c_str(), (etiqueta + " title").c_str(), c.inicial), c.resultado);
        EXPECT_EQ(hWndPadreDialogos, dueno) << "the owner window is given back";
    }
    EXPECT_EQ(abiertos, int(sizeof casos / sizeof casos[0]));
}

// One list choice at a time; without a template nothing opens and the answer is -1.
TEST_F(DialogosDispositivoTest, ListChoiceRefusedWhileOpenOrWithoutTemplate)
{
    Vector<DString> lista(4, 4);
    Llena(lista, {"a", "b"});
    int interior = 0;
    dialogos.Al_Abrir(kPlantillaEleccion, [&](plat::HWND d) {
        interior = Elige_Opcion_Lista(lista, "", "", 0);
        EXPECT_EQ(hWndPadreDialogos, d);
        Pulsa(d, plat::IDOK);
    });
    EXPECT_EQ(Elige_Opcion_Lista(lista, "", "", 1), 1) << "the open one is not disturbed";
    EXPECT_EQ(interior, -1);
    EXPECT_EQ(dialogos.Records().size(), 1u);

    hModuloRecursos = nullptr;
    EXPECT_EQ(Elige_Opcion_Lista(lista, "", "", 0), -1);
    EXPECT_EQ(hWndPadreDialogos, dueno);
}

// The track name: the file name without its extension by default, "ACTIVE LOG" for the other
// choice, the name left on cancel.
TEST_F(DialogosDispositivoTest, TrackName)
{
    TVolGPS track(nullptr);
    track.Set_Nombre(TStringNomFitx("\\My Documents\\Tracks\\vuelo.del.lunes.trk"));
    struct Caso {
        const char* nombre;
        int radio;  // checked before the button: 0 none
        int boton;
        bool resultado;
        std::string queda;
    };
    const std::string larga(10000, 'n');
    const Caso casos[] = {
        {"default choice", 0, plat::IDOK, true, "vuelo.del.lunes"},
        {"file name chosen", kItemNombreTrackFichero, plat::IDOK, true, "vuelo.del.lunes"},
        {"active log", kItemNombreTrackActivo, plat::IDOK, true, "ACTIVE LOG"},
        {"cancelled", kItemNombreTrackActivo, plat::IDCANCEL, false, larga},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Al_Abrir(kPlantillaNombreTrack, [&](plat::HWND d) {
            EXPECT_EQ(plat::Utf16ToUtf8(plat::GetDialogTitle(d)), Texto_Idioma_GPS(kIdiNombreProducto));
            EXPECT_EQ(Texto_Item(d, kItemNombreTrackTexto), Texto_Idioma_GPS(kIdiNombreTrackGarmin));
            EXPECT_EQ(Texto_Item(d, kItemNombreTrackActivo), Texto_Idioma_GPS(kIdiNombreTrackActivo));
            EXPECT_EQ(Texto_Item(d, kItemNombreTrackFichero), Texto_Idioma_GPS(kIdiNombreTrackFichero));
            EXPECT_EQ(plat::IsDlgButtonChecked(d, kItemNombreTrackActivo), plat::BST_UNCHECKED);
            EXPECT_EQ(plat::IsDlgButtonChecked(d, kItemNombreTrackFichero), plat::BST_CHECKED);
            if (c.radio) plat::CheckRadioButton(d, kItemNombreTrackActivo, kItemNombreTrackFichero, c.radio);
            Pulsa(d, c.boton);
        });
        DString nombre(larga.c_str());
        EXPECT_EQ(Dialogo_Nombre_Track(track, nombre), c.resultado);
        EXPECT_EQ(nombre.c_str(), c.queda);
        EXPECT_EQ(hWndPadreDialogos, dueno);
    }
}

// The map shift: the values shown as integers, each text read as a decimal number (a comma
// taken as the point, at most 99 characters), a text that gives no finite number keeping its
// value; the input panel up while open.
TEST_F(DialogosDispositivoTest, MapShift)
{
    const std::string unos(10000, '1');
    const double noventa_y_nueve = std::stod(unos.substr(0, 99));
    struct Caso {
        const char* texto1;  // typed into the first item; null: left as shown
        const char* texto2;
        int boton;
        bool resultado;
        double valor1, valor2;
    };
    const Caso casos[] = {
        {nullptr, nullptr, plat::IDOK, true, 12.0, -3.0},
        {"12,7", "-0.25", plat::IDOK, true, 12.7, -0.25},
        {"", "abc", plat::IDOK, true, 12.7, -3.9},
        {"1e999", "-1e999", plat::IDOK, true, 12.7, -3.9},
        {"1e3", " 4.5 ", plat::IDOK, true, 1000, 4.5},
        {"12abc", "0x10", plat::IDOK, true, 12.7, -3.9},
        {"inf", "nan", plat::IDOK, true, 12.7, -3.9},
        {unos.c_str(), "7", plat::IDOK, true, noventa_y_nueve, 7},
        {"5", "5", plat::IDCANCEL, false, 12.7, -3.9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto1 ? c.texto1 : "(shown)").substr(0, 20) + " / " +
                     (c.texto2 ? c.texto2 : "(shown)"));
        sip.clear();
        Al_Abrir(kPlantillaDesplazamiento, [&](plat::HWND d) {
            EXPECT_EQ(plat::Utf16ToUtf8(plat::GetDialogTitle(d)), Texto_Idioma_GPS(kIdiComanda365));
            EXPECT_EQ(Texto_Item(d, kItemDesplazamiento1), "12");
            EXPECT_EQ(Texto_Item(d, kItemDesplazamiento2), "-3");
            EXPECT_EQ(sip, std::vector<int>{kSipArriba});
            if (c.texto1) plat::SetDlgItemTextW(d, kItemDesplazamiento1, plat::Utf8ToUtf16(c.texto1).c_str());
            if (c.texto2) plat::SetDlgItemTextW(d, kItemDesplazamiento2, plat::Utf8ToUtf16(c.texto2).c_str());
            Pulsa(d, c.boton);
        });
        TDosValores v;
        v.valor1 = 12.7;
        v.valor2 = -3.9;
        EXPECT_EQ(Pide_Desplazamiento(v), c.resultado);
        EXPECT_DOUBLE_EQ(v.valor1, c.valor1);
        EXPECT_DOUBLE_EQ(v.valor2, c.valor2);
        EXPECT_EQ(sip, (std::vector<int>{kSipArriba, kSipAbajo})) << "the panel goes down on either button";
        EXPECT_EQ(hWndPadreDialogos, dueno);
    }
}

// Values shown: truncated toward zero, whatever their size.
TEST_F(DialogosDispositivoTest, MapShiftShowsIntegerParts)
{
    struct Caso {
        double valor;
        const char* mostrado;
    };
    const Caso casos[] = {{-0.5, "0"}, {-12.7, "-12"}, {3e9, "3000000000"}, {1e20, "100000000000000000000"}};
    for (const Caso& c : casos) {
        Al_Abrir(kPlantillaDesplazamiento, [&](plat::HWND d) {
            EXPECT_EQ(Texto_Item(d, kItemDesplazamiento1), c.mostrado) << c.valor;
            Pulsa(d, plat::IDOK);
        });
        TDosValores v;
        v.valor1 = c.valor;
        EXPECT_TRUE(Pide_Desplazamiento(v));
        EXPECT_DOUBLE_EQ(v.valor1, c.valor == -0.5 ? 0.0 : std::trunc(c.valor));
    }
}

// In the window: taps on the templates' items and typed characters, as a user gives them (the
// commands the taps post are taken by the dialog's own loop).
TEST_F(DialogosDispositivoTest, TapsAndTyping)
{
    auto Toca = [](plat::HWND d, int x, int y) {
        plat::SendMessageW(d, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::MakePointLParam(x, y));
    };
    // Template 187: the list at y 30-52, OK at 30-110 x 64-88.
    dialogos.Al_Abrir(kPlantillaEleccion, [&](plat::HWND d) {
        Toca(d, 100, 41);
        Toca(d, 100, 41);
        Toca(d, 70, 76);
    });
    Vector<DString> lista(4, 4);
    Llena(lista, {"a", "b", "c"});
    EXPECT_EQ(Elige_Opcion_Lista(lista, "", "", -1), 1) << "two taps step the list to its second entry";

    // Template 160: the active log at y 30-48, the file name at 52-70, OK at 30-110 x 80-104.
    struct Caso {
        std::vector<int> toques;  // y of the radio taps, in order
        std::string nombre;
    };
    const Caso casos[] = {{{39, 61}, "lunes"}, {{61, 39}, "ACTIVE LOG"}, {{39, 61, 39}, "ACTIVE LOG"}};
    TVolGPS track(nullptr);
    track.Set_Nombre(TStringNomFitx("\\My Documents\\lunes.igc"));
    for (const Caso& c : casos) {
        dialogos.Al_Abrir(kPlantillaNombreTrack, [&](plat::HWND d) {
            for (int y : c.toques) Toca(d, 100, y);
            Toca(d, 70, 92);
        });
        DString nombre;
        EXPECT_TRUE(Dialogo_Nombre_Track(track, nombre));
        EXPECT_EQ(nombre.c_str(), c.nombre) << c.toques.size();
    }

    // Template 159: the first value at y 10-30, OK at 30-110 x 72-96.
    dialogos.Al_Abrir(kPlantillaDesplazamiento, [&](plat::HWND d) {
        Toca(d, 100, 20);
        EXPECT_EQ(plat::GetDlgFocusId(d), kItemDesplazamiento1);
        for (char ch : std::string("\b\b7,5")) plat::SendMessageW(d, plat::WM_CHAR, uintptr_t(uint8_t(ch)), 0);
        Toca(d, 70, 84);
    });
    TDosValores v;
    v.valor1 = 12.7;
    v.valor2 = 3;
    EXPECT_TRUE(Pide_Desplazamiento(v));
    EXPECT_DOUBLE_EQ(v.valor1, 7.5);
    EXPECT_DOUBLE_EQ(v.valor2, 3);
}

}  // namespace
