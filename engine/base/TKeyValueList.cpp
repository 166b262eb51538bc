/*
 * Parse rebuilds the list from a text, and both Get forms search it linearly, so for a repeated
 * key the first pair wins: "a=1", "a=2" gives "1".
 */
#include "base/TKeyValueList.h"

void TKeyValueList::Parse(const char* text, const char* seps)
{
    Vacia(true);
    Vector<DString> words(10, 10);
    CDString(text).Separa_En_Palabras(seps ? seps : "\r\n", words, -1, false);
    for (int i = 0; i < words.Num(); ++i) {
        TItemDicc* pair = new TItemDicc;
        if (words[i].Separa_Por_Asignacion(pair->key, pair->value)) pair->key.Saca_EspaciosTabs_AntesDespues();
        // Drops blank keys as well: " =5" is split, but its key trims to nothing.
        if (pair->key.IsEmpty()) {
            delete pair;
            continue;
        }
        Inserta_En(pair);
    }
}

bool TKeyValueList::Get(const char* key, DString& value) const
{
    for (int i = 0; i < Num(); ++i) {
        if (Existe(i) && (*this)[i].key.Strcmp(key) == 0) {
            value = (*this)[i].value;
            return true;
        }
    }
    return false;
}

DString TKeyValueList::Get(const char* key) const
{
    DString value;
    // The result can be ignored, as a failed search leaves value empty.
    Get(key, value);
    return value;
}
