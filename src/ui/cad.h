#pragma once
#include "ui/permissoes.h"
#include "ui/simples.h"

#include <QHash>

class QAction;
class QToolBar;

// Editing mode of a record form: i insert, u update, b browse, d delete,
// s save, c cancel, l locate (search). Only i, u, b and d are ever stored
// in Op; the others only set the button states.
enum class TOperacao : char { i = 'i', u = 'u', b = 'b', d = 'd', s = 's', c = 'c', l = 'l' };

// A window with the record toolbar: Inclui, Altera, Cancela, Grava, Exclui.
// A register puts the operation codes of its insert, change and delete
// actions on tbtInclui, tbtAltera and tbtExclui (DefineOperacao); the click
// handlers check them again before changing the mode.
class TfrmCad : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmCad(QWidget *parent = nullptr);

    QToolBar *ToolBar1 = nullptr;
    QAction *tbtInclui = nullptr;
    QAction *tbtAltera = nullptr;
    QAction *tbtCancela = nullptr;
    QAction *tbtGrava = nullptr;
    QAction *tbtExclui = nullptr;

    TOperacao Op = TOperacao::b;
    // The last check of the matching button refused the action.
    bool NaoInclui = false, NaoAltera = false, NaoExclui = false;

    // Sets the mode (i, u, b, d are stored in Op) and the button states.
    void Operacao(TOperacao modo);
    // Clears the data controls (those of PaginasDeDados()): edits emptied,
    // combo boxes on their first item (none when empty), radio groups
    // (QButtonGroup) on their first button, check boxes unchecked. Search
    // boxes and filters outside those pages keep what the user chose.
    void Limpa();
    // Where the record's own controls are: the whole window here; the data
    // tab (or its fixed pages) in the registers.
    virtual QList<QWidget *> PaginasDeDados() const { return {const_cast<TfrmCad *>(this)}; }

public slots:
    virtual void tbtIncluiClick();
    virtual void tbtAlteraClick();
    virtual void tbtCancelaClick();
    virtual void tbtGravaClick();
    virtual void tbtExcluiClick();

protected:
    void FormShow() override;
    // The permission check of a toolbar button; shows the refusal message.
    bool VerificaPermissao(QAction *botao, bool &nao, const QString &mensagem);
    // Applies the session's permissions to the window (DesabilitaOperacoes)
    // and remembers which toolbar buttons they left disabled: a button closed
    // by the permissions stays closed whatever the mode.
    void AplicaPermissoes();

private:
    void habilita(QAction *botao, bool sim);
    QHash<QAction *, bool> m_bloqueado;
};
