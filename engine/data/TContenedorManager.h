// The attachments page (TContenedorManager): the attached files of an element shown as a page of
// fields 2851 to 2860, one per file and one empty field to add a file. One engine-wide instance,
// bound to an owner by Get_Manager just before the page is shown.
#pragma once

#include "data/TManagerUnico.h"

class TFitxCont;

class TContenedorManager : public TManagerUnico {
public:
    // The first and last attachment fields.
    static constexpr TEnumCampo kPrimerCampo = 2851;
    static constexpr TEnumCampo kUltimoCampo = 2860;

    // Empty name, no owner, no list.
    TContenedorManager();
    TContenedorManager(const TContenedorManager&) = delete;
    TContenedorManager& operator=(const TContenedorManager&) = delete;

    // Binds the instance to owner and the owner's attachment-list slot; the instance, null
    // before the library is loaded.
    static TContenedorManager* Get_Manager(TContenedor** slot, TElementoGPS* owner);

    // Unbinds the page when the owner dies: no owner, no list, no slot.
    void Suelta(const TElementoGPS& dying) override;

    // One field per attachment and one empty field, at most 10.
    void Obten_Campos_Props(TCampos& fields) override;
    // The file name with extension of the attachment; empty when none; false outside the fields.
    bool Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit) override;
    // A text names the attachment's file (a new one when there is none), an empty text removes
    // it; the owner's list is created first when missing. False outside the fields or without
    // a slot.
    bool Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error) override;
    // True.
    bool Campo_Global_Editable(TEnumCampo field) const override;
    // True when the field's attachment exists.
    bool PropiedadDeleteable(TEnumCampo field) override;
    // True when there is an owner.
    bool PropsGotoParentOk() override;

    // The owner's attachment list, not owned; may be null.
    TContenedor* lista;
    // The owner's slot for the list, so that the page can create it and hand it to the owner.
    TContenedor** hueco;

private:
    // The attachment of a field; null when none.
    TFitxCont* Fichero(TEnumCampo field) const;
};

// The attachments page: created at library load, deleted at unload.
extern TContenedorManager* Contenedor_Manager;
