#pragma once
#include "data/consulta.h"
#include "data/geral.h"
#include "data/linhatabela.h"
#include "data/procedimento.h"
#include "ui/cad.h"

#include <QHash>
#include <QVariantMap>

#include <memory>
#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TGradeDados;

// The register of one table: a list tab that shows the rows of one query and
// searches them, a data tab with the register's controls, and the record
// toolbar whose insert, change and delete run the register's three stored
// procedures. The form owns the order of events; a register fills nine hooks
// and declares its controls:
//
//   MontaQry(PreencherCampos)  writes the list query into QRY (not opened):
//                              Top100()/Limite100() unless locating; the key
//                              filter when FiltraChave(PreencherCampos); when
//                              Localizando(), the criterion Criterio() with
//                              the search text TextoContem() (LIKE, bound)
//   RetornaDados               fills the lookup lists of the data tab (run
//                              when the data tab is first shown, not at the
//                              opening: the list tab needs none of them)
//   SetVisible                 chooses the grid's columns (AdicionaColuna)
//   SetInsert / SetUpdate      sets the parameters of SPI / SPU from the controls
//   SetDelete                  sets the key parameter of SPD
//   SetKey                     reads the new key of SPI into ChaveID
//   SetFields                  ChaveID and the controls from the current row
//   Foco                       focuses the first data control
//
// Opened by CriaFormSP (Secundaria) it is a picker: OK, double click or Enter
// on a row, or saving a new record, leaves the chosen key in Sessao().Coringa
// and closes the window with result OK.
class TfrmCad_SP : public TfrmCad {
    Q_OBJECT
public:
    explicit TfrmCad_SP(QWidget *parent = nullptr);
    ~TfrmCad_SP() override;

    QTabWidget *PGC = nullptr;
    QWidget *tbsLista = nullptr;
    QWidget *tbsDados = nullptr;
    QWidget *PNL = nullptr;
    QComboBox *cmbLocalizaPor = nullptr;
    QLineEdit *EdtTextoLocaliza = nullptr;
    QPushButton *BtnLocaliza = nullptr;
    QLabel *lblQtdResultado = nullptr;
    // Shown while a long list is still being read: stops the reading (Esc too).
    QPushButton *btnCancelaLeitura = nullptr;
    TGradeDados *dbg = nullptr;
    QWidget *pnlBaixo = nullptr;
    QPushButton *btnOK = nullptr;

    // The list query and the register's procedures.
    TConsulta QRY;
    std::unique_ptr<TProcedimento> SPI, SPU, SPD;

    int ChaveID = 0;
    bool Secundaria = false;  // opened as a picker
    bool Consulta = false;

    // Inserting clears the data tab only: the list tab's search and filters stay.
    QList<QWidget *> PaginasDeDados() const override { return {tbsDados}; }

public slots:
    void tbsListaShow();
    virtual void tbsDadosShow();
    virtual void dbgDblClick();
    void btnLocalizaClick();
    void btnOKClick();
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtCancelaClick() override;
    void tbtGravaClick() override;
    void tbtExcluiClick() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void MostraLeitura();
    QString TextoQtd() const;
    bool m_qtdPedida = false, m_contandoLeitura = false;
    // --- the nine hooks (each does nothing here) ---
    virtual void MontaQry(bool PreencherCampos) { Q_UNUSED(PreencherCampos) }
    virtual void RetornaDados() {}
    virtual void SetVisible() {}
    virtual void SetInsert() {}
    virtual void SetUpdate() {}
    virtual void SetDelete() {}
    virtual void SetKey() {}
    virtual void SetFields() {}
    virtual void Foco() {}
    // Called once when the form is shown: a register whose update procedure
    // gets its data parameters only as SetUpdate fills them declares them
    // here, so the lost-update check compares those columns from the first
    // change or delete of the window on (TCadPorChave does it).
    virtual void DeclaraParametros() {}

    // --- what registers use ---
    // SPI/SPU/SPD + table (or three names).
    void DefineProcedimentos(const QString &tabela);
    void DefineProcedimentos(const QString &spi, const QString &spu, const QString &spd);
    // The items of "Localizar por:" (the first is chosen when the form opens).
    void LocalizarPor(const QStringList &criterios);
    bool Localizando() const { return Op == TOperacao::l; }
    // "TOP 100 " / " LIMIT 100" of the dialect, or nothing while locating.
    QString Top100() const;
    QString Limite100() const;
    // The list is restricted to ChaveID while inserting, updating or filling.
    bool FiltraChave(bool PreencherCampos) const;
    // Index of the chosen search criterion.
    int Criterio() const;
    // The search text as a LIKE pattern "contains", its wildcards escaped.
    QString TextoContem() const;
    // A field of the list's current row (null with no row).
    QVariant Campo(const QString &campo) const;
    bool QryVazia() const;
    // The change button's checks shared by every record form: the permission,
    // then a listed record to change. False leaves the form as it was.
    bool PodeAlterar();
    int QtdLinhas() const;
    // Adds a column to the grid (from SetVisible).
    void AdicionaColuna(const QString &campo, const QString &titulo, int largura,
                        TFormatoColunaDbGrid formato = TSemFormato);
    // Creates a control named `nome` on a data page (default: PaginaCampos()),
    // one row of the page's form with `rotulo` beside it.
    template<typename T>
    T *Controle(const QString &rotulo, const QString &nome, QWidget *pagina = nullptr)
    {
        QWidget *p = pagina ? pagina : PaginaCampos();
        T *w = new T(p);
        w->setObjectName(nome);
        InsereControle(w, rotulo, p);
        return w;
    }
    void InsereControle(QWidget *controle, const QString &rotulo, QWidget *pagina);
    // Where the register's controls go: the data tab.
    virtual QWidget *PaginaCampos() const { return tbsDados; }

    // --- steps of the form ---
    void FormShow() override;
    // Runs SetVisible with the grid's column changes shown at once, at its end.
    void MostraColunas();
    // Runs MontaQry and opens the list (grid columns reset; SetVisible not run).
    void AbreQRY(bool PreencherCampos);
    void MostraQtd();
    // Insert or update by the mode; false (message shown) when refused.
    bool GravaRegistro();
    // Enables or disables the data tab (the master-detail form keeps it on).
    virtual void HabilitaDados(bool sim);
    virtual void SelecionaPrimeiraPagina() {}
    // Follow-up writes of a save (links, dependent rows): run after the
    // register's procedure and SetKey, in the same transaction. Raise
    // (ErroVelto) to undo the whole save; ExecutaComplemento runs a procedure
    // and raises when the database refuses it (@Retorno -1).
    virtual void GravaComplementos() {}
    // The same for a delete: run after the register's SPD (when it deleted),
    // in its transaction. Raise ErroVelto to keep the record: the user is
    // told "Tentativa de Excluir falhou!" with the reason.
    virtual void ExcluiComplementos() {}
    static void ExecutaComplemento(TProcedimento &sp);
    // Another user's save is never overwritten: when the form starts to
    // change or delete a record it notes the table row as the user sees it
    // (GuardaLinhaLida); the save compares it with the row inside its
    // transaction and writes nothing when the columns the update procedure
    // writes no longer match. The table is the one of DefineProcedimentos
    // (TabelaDoRegistro() may name another), the key the SPD's inputs as
    // SetDelete sets them; without either there is nothing to compare.
    virtual QString TabelaDoRegistro() const { return m_tabela; }
    // What follows a save the database committed (list, mode, picker), and
    // the end of a delete. No writes here: they belong to GravaComplementos.
    virtual void AposGravar();
    virtual void AposExcluir();
    // Shows the data tab: its show handler runs at once when it is already the active page.
    void MostraDados();
    // Runs RetornaDados if it has not run since the form was shown; the data
    // tab's show handlers call it before filling the controls.
    void PreparaListas();

private:
    enum class Conflito { Nenhum, Alterado, Excluido };
    // Notes the row for the record the grid shows; Alterado when the grid
    // showed other values than the database holds.
    Conflito GuardaLinhaLida();
    // Inside the save's transaction: throws ErroConflito when the row changed.
    void ConfereLinhaLida();
    QStringList ColunasComparadas() const;
    bool ChaveDoRegistro(LinhaTabela::Chave &chave);
    // The list restricted to the record, read again (after a conflict).
    void RecarregaRegistro();
    // The user is told; on his choice the stored record is shown again.
    void AvisaConflito(const ErroConflito &conflito, const QString &acao);

    QString m_tabela;
    TLinhaLida m_linhaLida;
    bool m_listasPendentes = false;
    void montaTela();
    QHash<QWidget *, QFormLayout *> m_formularios;
    static void limpaSaidas(TProcedimento &p);
    TProcedimento &procedimento(const std::unique_ptr<TProcedimento> &p, const char *qual);
};
