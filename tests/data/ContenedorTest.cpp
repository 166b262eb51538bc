// Attachments: the line forms and their readers, the searches by kind and extension, finding a
// moved file again, and the proximity-alert step.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "DatosFixture.h"
#include "base/TFicheroOLM.h"
#include "data/Contenedor.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"
#include "data/TValCampo.h"

namespace {

// An element with a file name, to own a container.
class Dueno : public TElementoGPS {
public:
    // The name is set directly in nombre. A parent matters where the owner has no name and a moved
    // file is searched for through the element above it.
    explicit Dueno(const char* name, TElementoGPS* parent = nullptr) : TElementoGPS(TOG_BALIZA, parent) { nombre = name; }
};

std::string Linea(const TFitxCont& f)
{
    DString s;
    f.Texto_Linea(s);
    return s.c_str();
}

using ContenedorTest = DatosFixture;

}  // namespace

// An entry with no kind, use or description takes the short form, name and 0. Otherwise the line
// is name, 1, kind, use, description, and the last comma stays even when the description is empty,
// as for notes.txt.
TEST(Contenedor, AttachmentLines)
{
    Dueno d("");
    TContenedor c(&d);
    c.Anyade_Fichero("photo.jpg", "", 0);
    c.Anyade_Fichero("photo.jpg", "Tower", 2);
    c.Anyade_Fichero("notes.txt", "", 3);
    EXPECT_EQ(Linea(c.ficheros[0]), "photo.jpg,0");
    EXPECT_EQ(Linea(c.ficheros[1]), "photo.jpg,1,2,0,Tower");
    EXPECT_EQ(Linea(c.ficheros[2]), "notes.txt,1,3,0,");
    // The entry's parent is the element that owns the container, while contenedor points to the
    // container itself.
    EXPECT_EQ(c.ficheros[0].GetPadre(), &d);
    EXPECT_EQ(c.ficheros[0].contenedor, &c);
}

// The description is everything after the fourth comma, so it may hold commas itself. Words
// missing from the end of a line read as 0 or empty, and blanks around a lone name are dropped.
TEST(Contenedor, ReadingLinesKeepsTheWholeDescription)
{
    Dueno d("");
    TContenedor c(&d);
    EXPECT_TRUE(c.Lee_Linea("photo.jpg,1,2,0,Tower, north side"));
    EXPECT_TRUE(c.Lee_Linea("  sound.wav  "));
    EXPECT_TRUE(c.Lee_Linea("a.bmp,0,7,9,ignored"));  // word 1 below 1: kind, use, description unread
    EXPECT_TRUE(c.Lee_Linea("b.png,1,x,y"));           // not numbers: 0
    ASSERT_EQ(c.ficheros.Num(), 4);
    EXPECT_STREQ(c.ficheros[0].Get_Nombre().c_str(), "photo.jpg");
    EXPECT_EQ(c.ficheros[0].tipo_fichero, 2);
    EXPECT_EQ(c.ficheros[0].uso, 0);
    EXPECT_STREQ(c.ficheros[0].descripcion.c_str(), "Tower, north side");
    EXPECT_EQ(Linea(c.ficheros[0]), "photo.jpg,1,2,0,Tower, north side");  // round trip
    EXPECT_STREQ(c.ficheros[1].Get_Nombre().c_str(), "sound.wav");
    EXPECT_EQ(c.ficheros[1].tipo_fichero, 0);
    EXPECT_TRUE(c.ficheros[1].descripcion.IsEmpty());
    EXPECT_EQ(c.ficheros[2].tipo_fichero, 0);
    EXPECT_TRUE(c.ficheros[2].descripcion.IsEmpty());
    EXPECT_EQ(c.ficheros[3].tipo_fichero, 0);
    EXPECT_EQ(c.ficheros[3].uso, 0);
}

// Lee_Linea takes whatever it is given: each line adds one entry and returns true, even an empty
// or null one. The lines cover too few words, too many, words that are not numbers, line ends
// inside fields and very long text.
TEST(Contenedor, BadLinesDoNotCrash)
{
    Dueno d("");
    TContenedor c(&d);
    const std::string largo(30000, 'x');
    const std::string muchas(60, ',');
    for (const char* t : {"", ",,,,", ",,,,,,,,,,,,,,,,,,,,,,,,,,", "f,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22",
                          "f,abc,def,ghi", "f\r\n,1,\n2,3,d\r", largo.c_str(), muchas.c_str()})
        EXPECT_TRUE(c.Lee_Linea(t));
    EXPECT_TRUE(c.Lee_Linea(nullptr));
    // Eight lines from the loop and the null one.
    ASSERT_EQ(c.ficheros.Num(), 9);
    EXPECT_TRUE(c.ficheros[1].Get_Nombre().IsEmpty());  // a line that starts with a comma names no file
    EXPECT_TRUE(c.Lee_Linea(",1,2,0,x"));
    EXPECT_EQ(Linea(c.ficheros[9]), ",1,2,0,x");
}

// The same attachment line travels behind several prefixes: LXKR with five blanks and TTA,
// LVELANTISTRA, and "A " in IGC files, "a " in track files. The prefix must match in full, so LXKR
// without the blanks is refused and adds nothing.
TEST(Contenedor, IgcRecordsAndTrackLines)
{
    Dueno d("");
    TContenedor c(&d);
    EXPECT_TRUE(c.Lee_IGC_L("LXKR     TTAphoto.jpg,0\r\n"));
    EXPECT_FALSE(c.Lee_IGC_L("LXKRTTAphoto.jpg,0\r\n"));
    EXPECT_FALSE(c.Lee_IGC_L("LXKR"));
    EXPECT_FALSE(c.Lee_IGC_L("LPLTLOCALTIME"));
    EXPECT_FALSE(c.Lee_IGC_L(""));
    EXPECT_FALSE(c.Lee_IGC_L(nullptr));
    EXPECT_TRUE(c.Lee_IGC_L("LVELANTISTRAv.avi,1,7,0,Clip"));
    // The line end is not part of the last word: the entry is written again below as s.wav,0.
    EXPECT_TRUE(c.Lee_IGC_L("A s.wav,0\n"));
    EXPECT_TRUE(c.Lee_Linea_a("a p.png,1,10,0,Shot"));
    EXPECT_FALSE(c.Lee_Linea_a("b p.png,0"));
    ASSERT_EQ(c.ficheros.Num(), 4);
    EXPECT_STREQ(c.ficheros[0].Get_Nombre().c_str(), "photo.jpg");
    EXPECT_STREQ(c.ficheros[1].descripcion.c_str(), "Clip");
    EXPECT_STREQ(c.ficheros[2].Get_Nombre().c_str(), "s.wav");
    EXPECT_STREQ(c.ficheros[3].descripcion.c_str(), "Shot");

    DString l2, l;
    c.Graba_IGC_L2(l2, true);
    // Here CR LF stands between the records and not after the last one, unlike the "a " lines
    // below, which each end with it. A caller that writes more after these records must add the
    // line end itself.
    EXPECT_STREQ(l2.c_str(), "LXKR     TTAphoto.jpg,0\r\nLXKR     TTAv.avi,1,7,0,Clip\r\nLXKR     TTAs.wav,0\r\n"
                             "LXKR     TTAp.png,1,10,0,Shot");
    c.Graba_IGC_L(l, false);
    // Whatever prefix an entry was read with, the writer uses its own: the entries from
    // LVELANTISTRA and "A " come out like the others.
    EXPECT_STREQ(l.c_str(), "a photo.jpg,0\r\na v.avi,1,7,0,Clip\r\na s.wav,0\r\na p.png,1,10,0,Shot\r\n");
    // What the writers give, the readers take back whole.
    TContenedor otro(&d);
    DString r;
    c.Graba_IGC_L2(r, false);
    int inicio = 0;
    // The end of the text counts as a line end, so the last record is taken too, and testing it
    // first keeps r[i] in range. Each piece but the last still ends in CR, which the reader must
    // drop.
    for (int i = 0; i <= r.strlen(); ++i)
        if (i == r.strlen() || r[i] == '\n') {
            EXPECT_TRUE(otro.Lee_IGC_L(r.Mid(inicio, i - inicio).c_str()));
            inicio = i + 1;
        }
    ASSERT_EQ(otro.ficheros.Num(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Linea(otro.ficheros[i]), Linea(c.ficheros[i]));
}

// All entries start with kind 0, so what is found at first is found by extension. Each search has
// its own rules: kind 8 gives the bitmap through Busca_Tipo and nothing through
// Obten_Ficheros_Tipo.
TEST(Contenedor, SearchesByKindAndExtension)
{
    Dueno d("");
    TContenedor c(&d);
    c.Anyade_Fichero("\\Trips\\a.bmp", "", 0);
    c.Anyade_Fichero("b.JPG", "", 0);
    c.Anyade_Fichero("report.pdf", "", 0);
    c.Anyade_Fichero("song.ogg", "Song", 0);
    c.Anyade_Fichero("tool.exe", "", 0);
    EXPECT_STREQ(c.Obten_Ficheros_Tipo(2).c_str(), "b.JPG");  // jpg before bmp, whatever the order
    EXPECT_STREQ(c.Obten_Ficheros_Tipo(6).c_str(), "report.pdf");
    EXPECT_EQ(c.Busca_Tipo(6), nullptr);                      // kind 6 has no fallback
    EXPECT_EQ(c.Busca_Tipo(1), &c.ficheros[3]);
    EXPECT_EQ(c.Busca_Tipo(8), &c.ficheros[0]);
    EXPECT_EQ(c.Busca_Tipo(9), nullptr);
    EXPECT_TRUE(c.Obten_Ficheros_Tipo(8).IsEmpty());
    // With the kind stored in the entry itself, Busca_Tipo finds the report it missed above.
    c.ficheros[2].tipo_fichero = 6;
    EXPECT_EQ(c.Busca_Tipo(6), &c.ficheros[2]);
    // The numbers mean something else here than in Busca_Tipo: the song answers to 3, and there to
    // 1.
    EXPECT_STREQ(c.Busca_Nombre_Tipo(3).c_str(), "song.ogg");
    EXPECT_STREQ(c.Busca_Nombre_Tipo(5).c_str(), "\\Trips\\a.bmp");
    EXPECT_STREQ(c.Busca_Nombre_Tipo(10).c_str(), "\\Trips\\a.bmp");
    EXPECT_TRUE(c.Busca_Nombre_Tipo(4).IsEmpty());
    // File names compare without regard to case.
    EXPECT_EQ(c.Busca_Fichero("REPORT.PDF"), &c.ficheros[2]);
    EXPECT_EQ(c.Busca_Fichero("none"), nullptr);
    DString s;
    c.Lista_Nombres(s);
    // The list shows names without their folders, so \Trips\a.bmp appears as a.bmp.
    EXPECT_STREQ(s.c_str(), "a.bmp, b.JPG, report.pdf, song.ogg, tool.exe");
    // The text replaces what s held, and entries without a description add nothing to it.
    c.Texto_Descripcion(s);
    EXPECT_STREQ(s.c_str(), "Song");
    TContenedor copia(&d);
    copia.Copia(c);
    ASSERT_EQ(copia.ficheros.Num(), 5);
    // A copied entry must point to its new container; one still pointing to c would be left
    // dangling if c were destroyed first.
    EXPECT_EQ(copia.ficheros[3].contenedor, &copia);
    EXPECT_STREQ(copia.ficheros[3].descripcion.c_str(), "Song");
}

// An entry is shown by its description and, while that is empty, by its file name without the
// folder. Of its fields, the description, 2702, can be changed and the file name, 2701, cannot.
TEST(Contenedor, EntryFields)
{
    Dueno d("");
    TContenedor c(&d);
    c.Anyade_Fichero("\\Trips\\img1.jpg", "", 0);
    TFitxCont& f = c.ficheros[0];
    DString n, error;
    f.Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "img1.jpg");
    TValCampo v;
    v.SetString("Tower");
    EXPECT_TRUE(f.Modifica_Campo_Global2(2702, v, error));
    EXPECT_FALSE(f.Modifica_Campo_Global2(2701, v, error));
    f.Nom__Elemento(n);
    EXPECT_STREQ(n.c_str(), "Tower");
    // The accepted change marks the entry as modified.
    EXPECT_TRUE(f.Get_Flags() & TElementoGPS::kFlagModificado);
    struct {
        TEnumCampo campo;
        bool ok;
        const char* texto;
    } casos[] = {{2701, true, "\\Trips\\img1.jpg"}, {2702, true, "Tower"}, {2801, true, "!!!!!!"}, {701, false, ""}};
    for (const auto& k : casos) {
        // A fresh value each round, so a refused field such as 701 cannot pass with text left by
        // the one before.
        TValCampo r;
        EXPECT_EQ(f.Retorna_Val_Campo_Global(k.campo, r, false, false), k.ok);
        EXPECT_STREQ(r.texto.c_str(), k.texto);
    }
    EXPECT_TRUE(f.Campo_Global_Editable(2702));
    EXPECT_FALSE(f.Campo_Global_Editable(2701));
}

// The stored path \Trips\img1.jpg does not exist, but a file of that name lies in the folder of
// trip.wpt, and the entry takes that path while it is read. The host folder card is \Storage Card.
TEST_F(ContenedorTest, MovedFileFoundBesideTheWaypointFile)
{
    MakeDir("card/Maps");
    Write("card/Maps/img1.jpg", "x");
    Dueno fichero("\\Storage Card\\Maps\\trip.wpt");
    Dueno baliza("", &fichero);
    TContenedor c(&baliza);  // the waypoint has no name: its file is the reference
    EXPECT_TRUE(c.Lee_Linea("\\Trips\\img1.jpg,0"));
    EXPECT_STREQ(c.ficheros[0].Get_Nombre().c_str(), "\\Storage Card\\Maps\\img1.jpg");
    EXPECT_TRUE(c.Lee_Linea("\\Trips\\gone.jpg,0"));  // found nowhere: kept as read
    EXPECT_STREQ(c.ficheros[1].Get_Nombre().c_str(), "\\Trips\\gone.jpg");
    Vector<DString> campos(0, 30);
    // The attachments are in fields 21 to 23, so the row needs 24 fields. Field 22 is left empty
    // to show that it adds no entry.
    for (int i = 0; i < 24; ++i) {
        const DString campo(i == 21 ? "x.wav" : i == 23 ? "img1.jpg" : "");
        campos.Insert(&campo);
    }
    TContenedor ozi(&fichero);
    EXPECT_TRUE(ozi.Lee_Campos(campos));
    // Field 23 is stored before field 21, and an entry from field 21 gets use 5.
    ASSERT_EQ(ozi.ficheros.Num(), 2);
    EXPECT_STREQ(ozi.ficheros[0].Get_Nombre().c_str(), "\\Storage Card\\Maps\\img1.jpg");
    EXPECT_STREQ(ozi.ficheros[1].Get_Nombre().c_str(), "x.wav");
    EXPECT_EQ(ozi.ficheros[1].uso, 5);
    Vector<DString> cortos(0, 30);
    const DString v("v.jpg");
    for (int i = 0; i < 10; ++i) cortos.Insert(&v);
    TContenedor nada(&fichero);
    EXPECT_FALSE(nada.Lee_Campos(cortos));  // fields 21 to 23 absent
    // The row grows to 23 fields, whose last index is 22, so field 23 is still absent.
    for (int i = 10; i < 23; ++i) cortos.Insert(&v);
    EXPECT_TRUE(nada.Lee_Campos(cortos));  // 22 and 21 present
    EXPECT_EQ(nada.ficheros.Num(), 2);

    // The own waypoint file's lines carry the whole attachment line.
    TFicheroOLM out;
    ASSERT_TRUE(out.Abre("\\Storage Card\\Maps\\a.txt", kFichEscribe | 0x8));
    // Use 5 alone already calls for the long form; the description adds a comma that must reach
    // the file.
    ozi.ficheros[1].descripcion = "Horn, loud";
    ozi.Graba_WPT(out);
    // The file is closed before it is read back from the host side, so all its text has been
    // written.
    out.Cierra();
    EXPECT_EQ(Read("card/Maps/a.txt"), "a \\Storage Card\\Maps\\img1.jpg,0\r\na x.wav,1,0,5,Horn, loud\r\n");
}

// The distance goes in and, when an alert is due, comes back as that alert's own distance, with
// its code. The last argument is the margin ahead of the alert: 305 is within 20 of 300 and is
// due, while 320 is exactly 20 away and is not.
TEST(Contenedor, ProximityAlerts)
{
    Dueno d("");
    TContenedor c(&d);
    double dist = 320;
    uint8_t code = 0;
    EXPECT_FALSE(c.Calcula_Avisos(dist, code, 20));  // no alerts
    auto anyade = [&](double m, uint8_t k) {
        auto* a = new TAvisoProximidad;
        a->Set(m, k);
        c.avisos.Inserta_En(a);
    };
    anyade(300, 1);
    anyade(100, 2);
    EXPECT_FALSE(c.Calcula_Avisos(dist, code, 20));
    EXPECT_EQ(c.avisos.Num(), 2);
    // A negative or NaN distance reports nothing and must not use up the pending alerts.
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        double x = bad;
        EXPECT_FALSE(c.Calcula_Avisos(x, code, 20));
        EXPECT_EQ(c.avisos.Num(), 2);
    }
    dist = 305;
    EXPECT_TRUE(c.Calcula_Avisos(dist, code, 20));
    EXPECT_EQ(dist, 300);
    EXPECT_EQ(code, 1);
    dist = 50;
    // At 50 the alert at 100 is already behind. Its code is still returned, but the distance stays
    // as it was.
    EXPECT_FALSE(c.Calcula_Avisos(dist, code, 20));  // passed without being due: dropped
    EXPECT_EQ(code, 2);
    EXPECT_EQ(dist, 50);
    EXPECT_EQ(c.avisos.Num(), 0);
    anyade(300, 3);
    anyade(100, 4);
    dist = 200;
    // With margin -1 an alert already passed is reported, not dropped: 200 is past 300, so code 3
    // comes out and the alert at 100 remains.
    EXPECT_TRUE(c.Calcula_Avisos(dist, code, -1));
    EXPECT_EQ(code, 3);
    EXPECT_EQ(c.avisos.Num(), 1);
    EXPECT_FALSE(c.Calcula_Avisos(dist, code, -1));
    dist = 104;  // margin at least 5 m
    // The margin of 2 is raised to 5, so 104 is already within reach of 100.
    EXPECT_TRUE(c.Calcula_Avisos(dist, code, 2));
    EXPECT_EQ(dist, 100);
}

// The attachment records go between the header and the fixes, where a malformed one could cost
// gpsbabel the first fix.
TEST_F(ContenedorTest, IgcRecordsLeaveGpsbabelsFixesIntact)
{
    if (!ToolExists("gpsbabel")) GTEST_FAIL() << "gpsbabel not found: install the Debian package gpsbabel";
    Dueno d("");
    TContenedor c(&d);
    c.Anyade_Fichero("photo.jpg", "Tower, north side", 2);
    c.Anyade_Fichero("\\Trips\\sound.wav", "", 0);
    DString l;
    c.Graba_IGC_L2(l, true);
    const std::string igc = Host("a.igc");
    {
        std::ofstream f(igc, std::ios::binary);
        // The records come without a final line end, so it is added here; without it the first fix
        // would run on from the last L record.
        f << "AXXX001\r\nHFDTE150715\r\n" << l.c_str() << "\r\n"
          << "B1200004530000N00630000EA0010000200\r\n"
             "B1200104530600N00631200EA0010100201\r\n";
    }
    const std::string gpx = RunCommand("gpsbabel -i igc -f " + igc + " -o gpx -F -");
    EXPECT_NE(gpx.find("lat=\"45.500000000\" lon=\"6.500000000\""), std::string::npos) << gpx;
    EXPECT_NE(gpx.find("lat=\"45.510000000\" lon=\"6.520000000\""), std::string::npos) << gpx;
    // And the records read back.
    TContenedor otro(&d);
    std::ifstream in(igc, std::ios::binary);
    // Every line of the file is offered to the reader, so the count below also shows that the
    // header and the fixes are refused. AXXX001 is no attachment, since the prefix A needs a blank
    // after it.
    for (std::string linea; std::getline(in, linea);) otro.Lee_IGC_L(linea.c_str());
    ASSERT_EQ(otro.ficheros.Num(), 2);
    EXPECT_STREQ(otro.ficheros[0].descripcion.c_str(), "Tower, north side");
}
