#pragma once
#include "ui/cadspmestredetalhe.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QTreeWidget;
class QVBoxLayout;
class TDataEdit;
class TListaAnexosProtocolo;
class THistoricoProtocolo;

// "Cadastro de Protocolo": the logged-in user opens protocols (request
// tickets) and consults his own. Only inserting writes; changing and
// deleting are refused with a message. The page "Protocolo" holds the
// protocol; the detail pages "Anexos", "Histórico" and "Equipamentos" show a
// saved protocol. Opened from the menu, and in consultation mode (Consulta,
// ChaveID set by the caller) on one protocol from the concluded-or-rejected
// list.
class TfrmCadProtocolo : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadProtocolo(QWidget *parent = nullptr);
    void done(int resultado) override;

    // Destination and subject of the protocol last loaded or chosen (they preselect the combos).
    int idDestino = 0;
    int idAssunto = 0;

    // Page "Protocolo"
    QLineEdit *edtNnProtocolo = nullptr;
    TDataEdit *edtDtProtocolo = nullptr;
    QLineEdit *edtHhProtocolo = nullptr;
    QLineEdit *edtNmFilial = nullptr;
    QLineEdit *edtNmSolicitante = nullptr;
    QLineEdit *edtDsEmail = nullptr;
    QLineEdit *edtDsTelefone = nullptr;
    QComboBox *cmbDestino = nullptr;
    QComboBox *cmbAssunto = nullptr;
    QLineEdit *edtNmStatusSolicitacao = nullptr;
    QLineEdit *edtDsTitulo = nullptr;
    QTextEdit *redDsSolicitacao = nullptr;

    // Page "Anexos": the protocol's files (loaded when the page is shown).
    QWidget *tbsAnexos = nullptr;
    QWidget *pnlAnexos = nullptr;
    TListaAnexosProtocolo *anexos = nullptr;
    // Page "Histórico"
    QWidget *tbsHistorico = nullptr;
    THistoricoProtocolo *lsvHistorico = nullptr;
    // Page "Equipamentos"
    QWidget *tbsEquipamentos = nullptr;
    QTreeWidget *lsvEquipamentos = nullptr;

    void MontaDestino();
    void MontaAssunto();
    void MontaHistorico();
    void MontaEquipamentos();

    // The register's search, with the typed number or date checked first
    // (a message instead of a failing query).
    void Localiza();

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtGravaClick() override;
    void tbtExcluiClick() override;

protected:
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void SetInsert() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;

private:
    void montaPaginaProtocolo();
    void montaPaginasDetalhe();
    void paginaMostrada();
    qint64 m_numeroBuscado = 0;
    QDate m_dataBuscada;
};
