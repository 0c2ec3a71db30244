#pragma once
#include "sprints/servicossprint.h"
#include "ui/simples.h"

#include <QList>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TConsulta;
class TDataEdit;
struct TproProtocolo;

namespace ConsultasEscolha {
struct FiltroEscolha;
}

// "Incluir Protocolo no Sprint": searches the whole ticket base with filters
// and lets the user tick protocols and choose the responsible and department
// they will have in the sprint. The dialog itself writes nothing; Inclui()
// places the choice in the sprint through ServicosSprint. Its size is kept
// in Config.ini (read on show, written on close).
class TfrmIncluirProtocoloNoSprint : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmIncluirProtocoloNoSprint(QWidget *parent = nullptr);
    ~TfrmIncluirProtocoloNoSprint() override;

    // What OK gives: the ticked protocols in list order, the responsible
    // (0 = none) and the department (always one).
    struct Escolha {
        QList<int> idsProtocolo;
        int idUsuarioResponsavel = 0;
        int idDepartamento = 0;
    };
    // Opens the chooser modally, centred on the main window; empty on cancel.
    static std::optional<Escolha> Escolhe(QWidget *sobre);
    // Opens the chooser and, on OK, places the chosen protocols in sprint
    // `idSprint`. Empty on cancel. A failed write raises ErroBanco after the
    // protocols handled before it were stored.
    static std::optional<ServicosSprint::ResultadoInclusao> Inclui(QWidget *sobre, int idSprint);

    QCheckBox *chbNaoEstaoEmSprint = nullptr;
    TDataEdit *edtDtInicio = nullptr, *edtDtFim = nullptr;
    QComboBox *cmbDestino = nullptr, *cmbAssunto = nullptr, *cmbFilial = nullptr, *cmbStatusSolicitacao = nullptr,
              *cmbStatusProducao = nullptr, *cmbSolicitante = nullptr;
    QLineEdit *edtDsTitulo = nullptr;
    QSpinBox *edtNnProtocolo = nullptr;
    QPushButton *btnAtualizarLista = nullptr;
    QTreeWidget *lsvProtocolos = nullptr;
    QCheckBox *chbMarcarTodos = nullptr;
    QLabel *lblQuantidade = nullptr;
    QComboBox *cmbFiltroDepartamento = nullptr, *cmbResponsavel = nullptr;
    QPushButton *btnOK = nullptr, *btnCancelar = nullptr;

    // Where the window's size is kept.
    static const QString SecaoConfig;
    static constexpr int LarguraMinima = 800, AlturaMinima = 600;

    // The record behind a row (null for another row) and its current-sprint count.
    static const TproProtocolo *Registro(const QTreeWidgetItem *item);
    static int QtSprint(const QTreeWidgetItem *item);
    Escolha escolha() const;

    // The filters as the controls hold them; false, after telling the user,
    // when a date is typed only in part.
    bool filtro(ConsultasEscolha::FiltroEscolha &f) const;

    // A long list shows its first rows at once and reads the rest in slices
    // from the event loop; "Marcar todos" reads it to the end first.
    bool lendo() const;
    void leRestante();
    // Rows are read for about `primeiraMs` before the first rows show, then
    // in slices of about `fatiaMs` (by default 10 and 25; tests shorten them).
    void defineTemposLeitura(int primeiraMs, int fatiaMs)
    {
        m_tempoPrimeira = primeiraMs;
        m_tempoFatia = fatiaMs;
    }

public slots:
    // Lists the protocols of the filters (the first rows at once).
    void MontaProtocolos();
    void btnOKClick();

protected:
    void FormShow() override;
    void done(int resultado) override;

private:
    void montaTela();
    void MontaAssunto();
    void MontaStatusProducao();
    void MontaResponsavel();
    void visualiza(QTreeWidgetItem *item);
    // Reads rows into the list for about `ms` (-1: to the end).
    void leProtocolos(int ms);
    void fatia();
    void encerraLeitura();
    void mostraQuantidade();

    std::unique_ptr<TConsulta> m_leitura;
    struct Colunas {
        int id, nn, dt, tit, nmSol, fil, emp, ss, nmSs, sp, nmSp, qt;
    } m_col{};
    bool m_fatiaAgendada = false;
    int m_tempoPrimeira = 10, m_tempoFatia = 25;
};
