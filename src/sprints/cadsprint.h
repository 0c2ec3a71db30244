#pragma once
#include "sprints/protocolos.h"
#include "ui/cadporchave.h"
#include "ui/cadspmestredetalhe.h"

#include <QColor>
#include <QList>
#include <QTreeWidgetItem>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class TDataEdit;
class TPaginaAtividadesSprint;

// A row of the protocol list: owns the record of its sprint-protocol and
// sorts by the text of a column, without case (numbers and dates as text).
class TItemProtocoloSprint : public QTreeWidgetItem {
public:
    explicit TItemProtocoloSprint(const TproProtocoloSprint &r) : registro(r) {}
    TproProtocoloSprint registro;
    bool operator<(const QTreeWidgetItem &outro) const override;
};

// "Cadastro de Sprint": the register of sprints and the page where the
// protocols of a sprint are planned. The fixed page "Sprint" edits the
// sprint; the detail page "Protocolos" lists its protocols by responsible and
// priority and adds, alters, removes, moves and imports them through
// ServicosSprint; the detail page "Atividades" is filled by the activities
// page (tbsAtividades: TPaginaAtividadesSprint, loaded when shown), and
// "Enviar p/ Excel" writes the protocol list as a spreadsheet (ExportaSprint).
class TfrmCadSprint : public TCadPorChave<TfrmCad_SPMestreDetalhe> {
    Q_OBJECT
public:
    explicit TfrmCadSprint(QWidget *parent = nullptr);
    ~TfrmCadSprint() override;

    enum Codigo {
        cdInclui = 105012101,
        cdAltera = 105012102,
        cdExclui = 105012103,
        cdAdicionarProtocolo = 105012104,
        cdRemoverProtocolo = 105012105,
        cdImportar = 105012106,
    };

    // Product owner and department of the sprint last loaded.
    int idProductOwner = 0;
    int idUnidadeFilial = 0;
    // The responsible colours, slot 0 to 7.
    const QList<QColor> ListaDeCores;
    // The background of a protocol row while the colours are on: its
    // responsible's slot, lime without responsible.
    QColor CorDaLinha(const TproProtocoloSprint &r) const;
    // The text colour of a row by its protocol's production status (none: the default).
    static std::optional<QColor> CorDoTexto(int idStatusProducao);

    // List page
    QCheckBox *chbSomenteAtivos = nullptr;

    // Page "Sprint"
    TDataEdit *edtDtInicio = nullptr;
    TDataEdit *edtDtFim = nullptr;
    QLineEdit *edtDsSprint = nullptr;
    QComboBox *cmbProductOwner = nullptr;
    QComboBox *cmbDepartamento = nullptr;
    QCheckBox *chbFlAtivo = nullptr;

    // Page "Protocolos"
    QWidget *tbsProtocolos = nullptr;
    QPushButton *btnAdicionarProtocolo = nullptr, *btnAlterarProtocolo = nullptr, *btnRemoverProtocolo = nullptr,
                *btnAcima = nullptr, *btnAbaixo = nullptr, *btnImportarDoAnterior = nullptr,
                *btnEnviarParaExcel = nullptr;
    QComboBox *cmbFiltroDepartamento = nullptr;
    QComboBox *cmbFiltroResponsavel = nullptr;
    QTreeWidget *lsvProtocolos = nullptr;
    QCheckBox *chbResponsavelCor = nullptr;
    QMenu *mnuProtocolos = nullptr;
    QAction *actAlterarProtocolo = nullptr, *actRemoverProtocolo = nullptr;
    // The record of a list row (null for another kind of row).
    static const TproProtocoloSprint *Registro(const QTreeWidgetItem *item);

    // Page "Atividades": the activities page builds itself in tbsAtividades
    // and gives its colour check box here, whose state the register keeps in
    // Config.ini like the Protocolos page's.
    QWidget *tbsAtividades = nullptr;
    TPaginaAtividadesSprint *pagAtividades = nullptr;
    QCheckBox *chbAtividadeCor = nullptr;

    // The steps of the Protocolos page (public for the tests and the pages).
    void MostraProtocolos();
    void MontaFiltroResponsavel();
    void MontaProtocolos();
    void AdicionarProtocolos();
    void AlterarProtocolo();
    void RemoverProtocolo();
    void MovePrioridade(bool paraCima);
    void ImportarDoAnterior();

public slots:
    void tbsDadosShow() override;
    void tbtGravaClick() override;

protected:
    void FormShow() override;
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;

private:
    void montaPaginaSprint();
    void montaPaginaProtocolos();
    void declaraParametros();
    void criterioAlterado();
    void paginaMostrada();
    void leCores();
    void gravaCores();
    void ordena(int coluna);
    void selecionaChave(int idProtocoloSprint);
    TItemProtocoloSprint *itemSelecionado() const;
    void mostraJaNoSprint(const QList<int> &idsProtocolo);
};
