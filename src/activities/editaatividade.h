#pragma once
#include "activities/regraprogresso.h"
#include "data/linhatabela.h"
#include "ui/simples.h"

#include <QVariantMap>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TDataEdit;
class TListaVinculos;

// "Edita Atividade": creates or changes one activity of a plan with its
// branches, indicators, users (one of them the responsible), check list and
// related activities. The caller sets the fields below and the plan's name
// in edtNmPlanejamento; OK means everything was saved (idAtividade holds the
// key). The planning workspace opens it by name ("TfrmEditaAtividade",
// Abre below).
//
// "&Salvar" writes the activity and every link in one transaction: a refusal
// or an error leaves the activity and its links as they were. The code is
// the parent's code (the objective's, or the superior activity's), a dot and
// one more than the highest last number among the siblings; it is shown as
// proposed while editing and computed again inside the save.
//
// Written at once, outside "&Salvar": relations of a saved activity, the
// removal of a stored check-list item, "&Tornar Responsável" on a saved
// activity. For a new activity, relations wait for the save.
//
// An activity another user saved after the editor loaded it is not written
// over: "&Salvar" writes nothing, and the user may load the stored activity
// again (his input dropped).
class TfrmEditaAtividade : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditaAtividade(QWidget *parent = nullptr);

    // The opener registered for other subsystems: `entrada` holds the
    // fields below by name (and "nmPlanejamento"); `saida` gets "idAtividade".
    // 1 OK after a complete save, 2 Cancel.
    static int Abre(QWidget *sobre, const QVariantMap &entrada, QVariantMap &saida);

    // Set by the caller.
    int idAtividade = 0;
    int idPlanejamento = 0;
    int idPlanejamentoObjetivo = 0;
    int idObjetivo = 0;
    int idAtividadeSuperior = 0;
    int idUsuarioGestor = 0;
    // Internal.
    int idStatusAtividade = 0;
    QString CodigoAtividadeCopia;
    int idUsuarioResponsavel = 0;

    // The longest code the column takes.
    static constexpr int TamanhoCodigo = 10;
    static constexpr int StatusConcluida = RegraProgresso::StatusConcluida;

    QToolBar *ToolBar1 = nullptr;
    QAction *tbtSalvar = nullptr;
    QAction *tbtCancelar = nullptr;
    QTabWidget *pgcAtividade = nullptr;
    QWidget *tbsAtividade = nullptr, *tbsFiliais = nullptr, *tbsIndicadores = nullptr, *tbsUsuarios = nullptr,
            *tbsCheckList = nullptr, *tbsRelacionadas = nullptr;

    // Tab "Atividade"
    QTreeWidget *lsvPontoObjetivo = nullptr;
    QLineEdit *edtNmObjetivoInstitucional = nullptr;
    QLineEdit *edtNmObjetivoIntermediario = nullptr;
    QComboBox *CmbObjetivo = nullptr;
    QToolButton *btnObjetivo = nullptr;
    QComboBox *cbbAtividadeSuperior = nullptr;
    QLineEdit *edtCdAtividade = nullptr;
    QLineEdit *edtNmAtividade = nullptr;
    QPlainTextEdit *mmoDsAtividade = nullptr;
    TDataEdit *edtDtInicioPrevisto = nullptr, *edtDtFimPrevisto = nullptr, *edtDtInicioReal = nullptr,
              *edtDtFimReal = nullptr;
    QSpinBox *edtNrProgresso = nullptr;
    QComboBox *CmbStatusAtividade = nullptr;
    QToolButton *btnStatusAtividade = nullptr;
    QLineEdit *edtNmPlanejamento = nullptr;
    QLabel *lblUsuarioCadatroEData = nullptr;

    // Tab "Filiais"
    TListaVinculos *lsvAtividadeFilial = nullptr;
    QCheckBox *chbExibirFiliais = nullptr, *chbMarcarFiliais = nullptr;
    // Tab "Indicadores"
    QToolButton *btnIndicadores = nullptr;
    TListaVinculos *lsvAtividadeIndicador = nullptr;
    QCheckBox *chbExibirIndicadores = nullptr, *chbMarcarIndicadores = nullptr;
    // Tab "Usuários"
    QLineEdit *edtFiltro = nullptr;
    QToolButton *btnLimpaFiltro = nullptr, *btnFiltra = nullptr;
    TListaVinculos *lsvUsuariosPendentes = nullptr;
    TListaVinculos *lsvAtividadeUsuario = nullptr;
    QPushButton *btnTornarResponsavel = nullptr;
    // Tab "Check Lista"
    QPushButton *btnAdicionarItem = nullptr, *btnRemoverItem = nullptr;
    TListaVinculos *lvCheckList = nullptr;
    // Tab "Ativid. Relacionadas"
    QComboBox *CmbPlanejamento = nullptr;
    QComboBox *cmbObjetivoDepartamental = nullptr;
    QComboBox *cmbAtividadeRelacionada = nullptr;
    QPushButton *btnAdicionarRelacao = nullptr, *btnRemoverRelacao = nullptr;
    TListaVinculos *lsvAtividadesRelacionadas = nullptr;
    QCheckBox *chbMarcarRelacionadas = nullptr;

    // The next number among siblings: one more than the highest last number
    // of their codes (1 when there is none). Siblings are the top-level
    // activities of the plan and objective (superior <= 0) or the
    // sub-activities of the superior; `excluir` is left out.
    static int ProximoNumero(int idPlanejamento, int idObjetivo, int idAtividadeSuperior, int excluir);

    // --- loaders ---
    void MontaStatusAtividade();
    void MontaObjetivo();
    void MontaObjetivosSuperiores();
    void MontaAtividadeSuperior();
    void MontaPontosObjetivo();
    void MontaAtividadeFilial();
    void MontaAtividadeIndicador();
    void MontaAtividadeUsuarioPendentes();
    void MontaAtividadeUsuarioDefinidos();
    void MontaCheckListAtividade();
    void MontaMontaPlanejamento();
    void MontaObjetivoDepartamental();
    void MontaAtividadesParaRelacao();
    void MontaAtividadesRelacionadas();

public slots:
    void tbtSalvarClick();
    void CmbObjetivoChange();
    void cbbAtividadeSuperiorChange();
    void edtNrProgressoExit();
    void btnObjetivoClick();
    void btnStatusAtividadeClick();
    void lsvPontoObjetivoDblClick();
    void btnIndicadoresClick();
    void lsvUsuariosPendentesDblClick();
    void lsvAtividadeUsuarioDblClick();
    void btnTornarResponsavelClick();
    void btnFiltraClick();
    void btnLimpaFiltroClick();
    void btnAdicionarItemClick();
    void btnRemoverItemClick();
    void btnAdicionarRelacaoClick();
    void btnRemoverRelacaoClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montaTela();
    void montaPaginaAtividade();
    void montaPaginaFiliais();
    void montaPaginaIndicadores();
    void montaPaginaUsuarios();
    void montaPaginaCheckList();
    void montaPaginaRelacionadas();
    void conecta();

    // The activity as stored (a new one: what the caller set) with every list.
    void carrega();
    void leAtividade();
    // The code for the objective and superior chosen now.
    QString codigoProposto(bool lerDoBanco) const;
    void atualizaCodigo();
    void regraProgresso();
    void recusa(const QString &mensagem, bool erro, QWidget *foco);
    bool confereAntesDeGravar();
    void grava();
    // The users of the defined list as rows of the activity (one transaction
    // of its own, or the caller's).
    void gravaUsuarios(int atividade);
    void selecionaStatus(int chave);
    int objetivoEscolhido() const;
    int superiorEscolhido() const;
    QVariant valorDaLinhaDoObjetivo(const QString &coluna) const;
    // The refusal of an objective whose department another user heads (empty
    // when the user may save an activity under it).
    QString recusaDoDepartamento() const;
    int m_objetivoAvisado = 0; // the objective the department rule was told for

    // The activity's row as loaded, checked by the save.
    TLinhaLida m_lida;
    int m_objetivoGravado = 0;
    int m_superiorGravado = 0;
    bool m_carregando = false;
    bool m_planosCarregados = false;
    // The rows of the objective list (department and its responsible, code).
    QList<QVariantMap> m_objetivos;
};
