// The engine's XML reader and writer. The reader is tolerant rather than validating: it knows
// elements, attributes, text, the predefined entities and character references, CDATA sections,
// processing instructions, comments and declarations, and reports the first structural error by
// a short code. It builds a TItemXML tree, or hands each element to callbacks as soon as it is
// complete and forgets it, so that memory stays bounded by the depth of the document. The
// writer puts a tree into a UTF-8 file through a temporary name.
//
// Error codes: "Err1" a start tag without a name; "Err2" a "/" in a start tag not followed by
// ">"; "Err4" a closing tag whose name differs from the open element's; "Err5" a closing tag not
// ended by ">"; "Err6" text where an element was expected, followed by a tag; "Err7" an attribute
// without "="; "Err8" an attribute value not enclosed in quotes; "Err9" elements nested deeper
// than kProfundidadMaxXML; "EOF" the file ended, or a NUL came, inside a token or an element;
// "Canceled!" the progress monitor was stopped.
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TItemXML.h"
#include "base/TStringNomFitx.h"

class TFicheroOLM;
class TMonitorProc;

// The deepest nesting of elements the reader accepts (the document's root is at depth 1).
constexpr int kProfundidadMaxXML = 256;

// The reader's and writer's settings. One thread at a time.
class TParserXML {
public:
    // Called when an element's start tag has been read, with the parent's handle and the
    // element's name; returns the element's handle (0 for none).
    using FuncElemento = intptr_t (*)(void* context, intptr_t parent, const char* name);
    // Called with an element's handle and each of its attributes (a temporary node holding
    // name and value) and each of its complete child elements; the node is deleted afterwards.
    using FuncHijo = void (*)(void* context, intptr_t handle, TItemXML& node);
    // Called with the handle of an element that is complete when its parent has no handle.
    using FuncFin = void (*)(void* context, intptr_t handle);

    // No context, callbacks or monitor; code page 65001 (UTF-8) unless the document declares
    // another.
    TParserXML();

    // Reads the file (cached text, its byte-order mark consumed) into root. False, with the
    // error text set, when it cannot be opened or read.
    bool Lee_Fichero(const TStringNomFitx& name, TItemXML& root, DString& error, TMonitorProc* monitor = nullptr);
    // Writes the declaration and the tree of root as UTF-8 through the temporary name; false,
    // the old file kept and the error text set, when the file cannot be created or written.
    bool Guarda_Fichero(const TStringNomFitx& name, const TItemXML& root, DString& error);
    // Reads a document from an open file into root: the processing instructions in front of it
    // are read and dropped, the first element that is not one is the document and nothing after
    // it is read. With a monitor, the file size is its number of steps and the monitor stays
    // attached to the parser.
    bool Lee_Documento(TFicheroOLM& file, TItemXML& root, DString& error, TMonitorProc* monitor);
    // Reads one element from an open file into node; parent is the handle of its parent.
    bool Lee_Item(TFicheroOLM& file, TItemXML& node, DString& error, intptr_t parent);

    // The code page of the document's text; setting one makes the reader ignore the declared
    // encoding.
    void Set_CodePage(int32_t codepage);
    int32_t Get_CodePage() const { return codepage; }

    void* contexto;               // handed to every callback
    FuncElemento Func_Elemento;   // without it the reader builds the whole tree
    FuncHijo Func_Hijo;
    FuncFin Func_Fin;
    TMonitorProc* monitor;        // progress and cancel while reading; none by default

private:
    class Lector;

    // Writes the declaration line and the tree of root.
    static void Guarda_Documento(TFicheroOLM& file, const TItemXML& root);
    // Writes node and its subtree at a depth (two blanks of indentation per level).
    static void Guarda_Item(TFicheroOLM& file, const TItemXML& node, int depth);

    int32_t codepage;             // the document's code page
    bool codepage_fijado;         // set by the caller: the declaration does not choose
};
