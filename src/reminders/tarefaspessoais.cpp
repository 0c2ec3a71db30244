/*
 * Builds three dialogs on TfrmSimples: an extra-time request that moves the end of the working
 * day, a CPF entry that cannot be left without a stored CPF, and a viewer for company procedure
 * documents chosen by department. Each constructor lays out its widgets and routes its buttons
 * through protegido. FormShow loads what the window needs, and the click handlers validate, write
 * through stored procedures and close with Accepted only after every write answered 1. The viewer
 * either shows the document in an embedded web view held to the server's host, or passes the
 * address to the session's services to open.
 */
#include "reminders/tarefaspessoais.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "ui/fabrica.h"
#include "ui/icones.h"
#include "ui/simples.h"
#include "ui/permissoes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QUrl>

#ifdef VELTO_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

namespace {

QPushButton *botaoLargo(QWidget *pai, const QString &nome, const QString &texto, const QIcon &icone = {})
{
    // Same as Botao, with a 100-pixel floor on the width so short captions still give a wide
    // button.
    QPushButton *b = Botao(texto, nome, pai, icone);
    b->setMinimumWidth(100);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------
// Extra time

TfrmSolicitarTempoExtra::TfrmSolicitarTempoExtra(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmSolicitarTempoExtra"));
    setWindowTitle(QStringLiteral("Solicitar Tempo Extra - Expedinte"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    // The registered factory keeps this window on its stack, so closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    EdtHora = new QLineEdit(this);
    EdtHora->setObjectName(QStringLiteral("EdtHora"));
    // The mask asks for two digits, a colon and two digits; btnGravarClick reads the result as
    // hours and minutes of extra time.
    EdtHora->setInputMask(QStringLiteral("99:99"));
    EdtHora->setMaximumWidth(70);
    DefineOperacao(EdtHora, 109000162);
    lblInfor = new QLabel(this);
    lblInfor->setObjectName(QStringLiteral("lblInfor"));
    edtJustificativa = new QPlainTextEdit(this);
    edtJustificativa->setObjectName(QStringLiteral("edtJustificativa"));
    edtJustificativa->setTabChangesFocus(true);
    btnGravar = botaoLargo(this, QStringLiteral("btnGravar"), QStringLiteral("Gravar"), IconeCadastro(TIcone::Grava));
    btnCancelar = botaoLargo(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), IconeCadastro(TIcone::Cancela));

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(12, 12, 12, 12);
    raiz->addWidget(Rotulo(QStringLiteral("Tempo Extra(hh:mm)*"), EdtHora, this, true));
    raiz->addWidget(EdtHora);
    raiz->addWidget(lblInfor);
    raiz->addWidget(Rotulo(QStringLiteral("Justificativa"), edtJustificativa, this));
    raiz->addWidget(edtJustificativa, 1);
    auto *baixo = new QHBoxLayout;
    baixo->addStretch();
    baixo->addWidget(btnGravar);
    baixo->addWidget(btnCancelar);
    raiz->addLayout(baixo);
    resize(440, 300);

    // Both handlers run inside protegido; Cancelar closes with Rejected, which the factory turns
    // into 2.
    connect(btnGravar, &QPushButton::clicked, this, [this] { protegido([this] { btnGravarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { fechaJanela(QDialog::Rejected); });
}

void TfrmSolicitarTempoExtra::FormShow()
{
    TGeral &s = Sessao();
    DesabilitaOperacoes(this);
    // The limit is read again on every show from cntParametro id 8979 and trimmed; a text that
    // does not parse as H:mm leaves the note saying no limit is defined.
    HorarioMaximo = s.Volte(QStringLiteral("SELECT vlTexto FROM cntParametro WITH (NOLOCK) WHERE idParametro = 8979"),
                            QStringLiteral("vlTexto"))
                        .toString()
                        .trimmed();
    lblInfor->setText(QTime::fromString(HorarioMaximo, QStringLiteral("H:mm")).isValid()
                          ? QStringLiteral("Obs.: Limite Horário Extra permitido é de ") + HorarioMaximo + QStringLiteral(" horas")
                          : QStringLiteral("Obs.: Limite Horário Extra não definido"));
    EdtHora->setFocus();
}

void TfrmSolicitarTempoExtra::btnGravarClick()
{
    TGeral &s = Sessao();
    auto recusa = [&](QWidget *foco, const QString &texto) {
        s.MSG_OK(texto, true);
        foco->setFocus();
    };
    const QString hora = EdtHora->text();
    if (!TGeral::ValidaHora(hora, true))
        return recusa(EdtHora, QStringLiteral("O Tempo Extra é Obrigatório"));
    // The checks run in this order and stop at the first refusal, each putting the focus back on
    // the box at fault: hour, blank justification, too short, too long, missing limit, hour above
    // the limit, end past midnight.
    const QString justificativa = edtJustificativa->toPlainText();
    if (justificativa.trimmed().isEmpty())
        return recusa(edtJustificativa, QStringLiteral("A justificativa é Obrigatória"));
    // The length counts the untrimmed text, so surrounding spaces count toward both the
    // 20-character minimum and the 300-character maximum.
    if (justificativa.size() < MinimoJustificativa)
        return recusa(edtJustificativa, QStringLiteral("A justificativa deve contér pelo menos 20 Caracteres"));
    // The request stores at most 300 characters: a longer text is refused,
    // never cut.
    if (justificativa.size() > TamanhoJustificativa)
        return recusa(edtJustificativa, QStringLiteral("A justificativa deve conter no máximo %1 caracteres (informados: %2).")
                                            .arg(TamanhoJustificativa)
                                            .arg(justificativa.size()));
    // The hour box is read as HH:mm and the limit as H:mm, and the two are compared as times of
    // day: with a limit of 2:00, 01:30 passes and 02:01 is refused.
    const QTime pedido = QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm"));
    const QTime maximo = QTime::fromString(HorarioMaximo, QStringLiteral("H:mm"));
    // Without its limit nothing can be checked: no request is stored.
    if (!maximo.isValid())
        return recusa(EdtHora, QStringLiteral("O limite de tempo extra não está definido (parâmetro 8979). "
                                              "Entre em contato com o suporte."));
    if (!pedido.isValid() || pedido > maximo)
        return recusa(EdtHora, QStringLiteral("O tempo extra informado excede o máximo permitido."));
    // The extra time belongs to the day it is asked for.
    const QDateTime fim = s.DataHoraFimExpediente.addSecs(60LL * (pedido.hour() * 60 + pedido.minute()));
    // With the day ending at 23:00, the same 01:30 gives 00:30 on the next date, so the dates
    // differ and the request is refused.
    if (fim.date() != s.DataHoraFimExpediente.date())
        return recusa(EdtHora, QStringLiteral("O tempo extra informado passa da meia-noite. "
                                              "Informe um tempo que termine no mesmo dia."));

    // idSolicitacao is an output parameter. The requested time goes as the full new end date and
    // time, with the user and branch taken from the session.
    TProcedimento sp(QStringLiteral("SPItbgSolicitacaoHoraExtra"));
    try {
        sp.param(QStringLiteral("idSolicitacao"), QMetaType::Int, {}, TProcedimento::Saida)
            .param(QStringLiteral("tempoSolicitado"), QMetaType::QDateTime, fim)
            .param(QStringLiteral("idUsuarioSolicita"), QMetaType::Int, s.idUsuario)
            .param(QStringLiteral("idFilialSolicita"), QMetaType::Int, s.idFilialUsuario)
            .param(QStringLiteral("dsJustificativa"), QMetaType::QString, justificativa);
        sp.executa();
    } catch (const std::exception &) {
        s.MSG_OK(QStringLiteral("ERRO\nOcoreu um Erro ao Executar."), true);
        return;
    }
    // Any answer but 1 counts as a refusal, and the window stays open.
    if (sp.retorno() != 1) {
        s.MSG_OK(QStringLiteral("ERRO\nOcoreu um Erro ao gravar."), true);
        return;
    }
    s.MSG_OK(QStringLiteral("SOLICITAÇÃO CADASTRADA COM SUCESSO\n"
                            "Entre em Contato com o Gestor pro mesmo Atender a Solicitação."));
    fechaJanela(QDialog::Accepted);
}

// ---------------------------------------------------------------------------
// CPF

TfrmAtualizaCPF::TfrmAtualizaCPF(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAtualizaCPF"));
    setWindowTitle(QStringLiteral("Atualização CPF"));
    // A minimise button only: the window leaves through "Confirma".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);

    lblPessoa = new QLabel(this);
    lblPessoa->setObjectName(QStringLiteral("lblPessoa"));
    QFont f = lblPessoa->font();
    f.setBold(true);
    lblPessoa->setFont(f);
    EdtCdCPF = new QLineEdit(this);
    EdtCdCPF->setObjectName(QStringLiteral("EdtCdCPF"));
    // The mask shows the CPF's punctuation; CPF() strips it, so the validation and the database
    // see only digits.
    EdtCdCPF->setInputMask(QStringLiteral("999.999.999-99"));
    EdtCdCPF->setMaximumWidth(140);
    btnConfirma = botaoLargo(this, QStringLiteral("btnConfirma"), QStringLiteral("Confirma"), IconeCadastro(TIcone::OK));
    btnConfirma->setDefault(true); // Enter in the CPF field confirms

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(12, 12, 12, 12);
    raiz->addWidget(lblPessoa);
    raiz->addWidget(Rotulo(QStringLiteral("CPF*"), EdtCdCPF, this, true));
    auto *linha = new QHBoxLayout;
    linha->addWidget(EdtCdCPF);
    linha->addStretch();
    linha->addWidget(btnConfirma);
    raiz->addLayout(linha);
    resize(380, 130);

    connect(btnConfirma, &QPushButton::clicked, this, [this] { protegido([this] { btnConfirmaClick(); }); });
}

QString TfrmAtualizaCPF::CPF() const
{
    // RetornaNumeros keeps only the digits, so a half-filled mask gives fewer than 11.
    return TGeral::RetornaNumeros(EdtCdCPF->text());
}

void TfrmAtualizaCPF::FormShow()
{
    EdtCdCPF->setFocus();
}

void TfrmAtualizaCPF::reject()
{
    // Escape and the title bar do not close it; only a confirmed CPF does.
    if (m_confirmado)
        TfrmSimples::reject();
}

void TfrmAtualizaCPF::keyPressEvent(QKeyEvent *e)
{
    // Escape and F4 are consumed here before the base class can act on them; every other key goes
    // to TfrmSimples as usual.
    if (e->key() == Qt::Key_F4 || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    TfrmSimples::keyPressEvent(e);
}

void TfrmAtualizaCPF::btnConfirmaClick()
{
    TGeral &s = Sessao();
    const QString cpf = CPF();
    // A CPF that ValidaCPF refuses stops here; the message does not close the window, and the
    // focus returns to the box.
    if (!TGeral::ValidaCPF(cpf)) {
        s.MSG_OK(QStringLiteral("O CPF é Obrigatório E/OU foi Informado Errado!"));
        EdtCdCPF->setFocus();
        return;
    }
    // Counts payroll employees in dbFolha with this CPF. Unless AtualizaFuncionario is set, an
    // employee's CPF is refused so that it is not stored on the client.
    const int funcionarios = s.Volte(QStringLiteral("SELECT COUNT(*) AS Qtd FROM dbFolha..folFuncionario WITH (NOLOCK) "
                                                    "WHERE cpf = :cpf"),
                                     QStringLiteral("Qtd"), 0, {{QStringLiteral("cpf"), cpf}})
                                 .toInt();
    if (funcionarios > 0 && !AtualizaFuncionario) {
        s.MSG_OK(QStringLiteral("O CPF Informado é de um Funcionário, Informe o CPF Do Cliente!"));
        EdtCdCPF->setFocus();
        return;
    }
    // A CPF is one person's: another person's (or, for the user's own
    // record, another employee's) would be overwritten and then shared.
    int deOutros = s.Volte(QStringLiteral("SELECT COUNT(*) AS Qtd FROM tbgPessoa WITH (NOLOCK) "
                                          "WHERE cdCPF = :cpf AND idPessoa <> :idPessoa"),
                           QStringLiteral("Qtd"), 0, {{QStringLiteral("cpf"), cpf}, {QStringLiteral("idPessoa"), idPessoa}})
                       .toInt();
    // For an employee's own update, employees are counted too, except those whose latest career
    // entry belongs to idPessoa; a single match among the others is enough to refuse.
    if (AtualizaFuncionario)
        deOutros += s.Volte(QStringLiteral("SELECT COUNT(*) AS Qtd FROM dbFolha..folFuncionario F WITH (NOLOCK) "
                                           "WHERE F.cpf = :cpf AND F.idFuncionario NOT IN "
                                           "(SELECT C.idFuncionario FROM dbFolha..vwUltimaCarreiraFuncionario C WITH (NOLOCK) "
                                           "WHERE C.idUsuario = :idPessoa)"),
                            QStringLiteral("Qtd"), 0, {{QStringLiteral("cpf"), cpf}, {QStringLiteral("idPessoa"), idPessoa}})
                        .toInt();
    if (deOutros > 0) {
        s.MSG_OK(QStringLiteral("O CPF Informado pertence a Outra Pessoa, Informe o CPF Correto!"));
        EdtCdCPF->setFocus();
        return;
    }
    try {
        // Both writes or neither; each must answer 1.
        TTransacao transacao;
        // The first write stores the CPF on idPessoa and passes AtualizaFuncionario along as
        // flAtualizaFuncionario.
        TProcedimento cpfPessoa(QStringLiteral("SPUtbgPessoaFisica_cdCPF"));
        cpfPessoa.param(QStringLiteral("idPessoa"), QMetaType::Int, idPessoa)
            .param(QStringLiteral("cdCPF"), QMetaType::QString, cpf)
            .param(QStringLiteral("flAtualizaFuncionario"), QMetaType::Bool, AtualizaFuncionario);
        cpfPessoa.executaGravacao();
        // A return other than 1 becomes ErroBanco, so control jumps to the catch and
        // transacao.confirma() is never reached.
        if (cpfPessoa.retorno() != 1)
            throw ErroBanco(QStringLiteral("SPUtbgPessoaFisica_cdCPF respondeu %1.").arg(cpfPessoa.retorno()));
        TProcedimento evento(QStringLiteral("SPIcntEventoContrato2"));
        // The contract event records the change. Its summary says whether the update came from the
        // login screen (AtualizaFuncionario) or from an invoice payment, its idPessoa is the
        // session user who made it, and idMotivoCancelamento goes as a typed null int.
        evento.param(QStringLiteral("idEventoContrato"), QMetaType::Int, {}, TProcedimento::Saida)
            .param(QStringLiteral("dtEvento"), QMetaType::QDateTime, s.DataServidor())
            .param(QStringLiteral("dsSuma"), QMetaType::QString,
                   AtualizaFuncionario ? QStringLiteral("ATUALIZAÇÃO DO CPF(TELA LOGIN)")
                                       : QStringLiteral("ATUALIZAÇÃO DO CPF(BAIXA DE FATURA)!"))
            .param(QStringLiteral("flAvisar"), QMetaType::Bool, false)
            .param(QStringLiteral("idTipoEvento"), QMetaType::Int, 10)
            .param(QStringLiteral("idContrato"), QMetaType::Int, idContrato)
            .param(QStringLiteral("idPessoa"), QMetaType::Int, s.idUsuario)
            .param(QStringLiteral("idMotivoCancelamento"), QMetaType::Int, QVariant(QMetaType::fromType<int>()));
        evento.executaGravacao();
        if (evento.retorno() != 1)
            throw ErroBanco(QStringLiteral("SPIcntEventoContrato2 respondeu %1.").arg(evento.retorno()));
        // Reached only when both procedures answered 1.
        transacao.confirma();
    } catch (const std::exception &) {
        s.MSG_OK(QStringLiteral("Erro ao atualizar o CPF"));
        EdtCdCPF->setFocus();
        return;
    }
    s.MSG_OK(QStringLiteral("CPF atualizado com sucesso!\nIMPRIMIR BOLETOS E ENTREGAR AO CLIENTE!"));
    // Set before fechaJanela so that reject, if the close passes through it, lets the window go.
    m_confirmado = true;
    fechaJanela(QDialog::Accepted);
}

// ---------------------------------------------------------------------------
// Company procedures

#ifdef VELTO_WEBENGINE
namespace {
// Keeps the viewer on the web server's host: links elsewhere are not followed.
class TPaginaProcedimento : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    // The host allowed; btnVisualizarClick sets it from the document's address before each load.
    QString host;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        // Every navigation, including the first load, is accepted only when the URL's host equals
        // host ignoring case; a link to another site simply does nothing.
        return url.host().compare(host, Qt::CaseInsensitive) == 0;
    }
    // Returning no page means links and scripts that ask for a new window open nothing.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};
} // namespace
#endif

TfrmVisualizaProcedimentosEmpresa::TfrmVisualizaProcedimentosEmpresa(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmVisualizaProcedimentosEmpresa"));
    setWindowTitle(QStringLiteral("Procedimentos da Empresa"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    auto *grupo = new QGroupBox(QStringLiteral("Filtros dos Procedimentos"), this);
    cbbDepartamento = new QComboBox(grupo);
    cbbDepartamento->setObjectName(QStringLiteral("cbbDepartamento"));
    cbbDepartamento->setMinimumWidth(220);
    cbbProcedimento = new QComboBox(grupo);
    cbbProcedimento->setObjectName(QStringLiteral("cbbProcedimento"));
    cbbProcedimento->setMinimumWidth(300);
    btnVisualizar = botaoLargo(grupo, QStringLiteral("btnVisualizar"), QStringLiteral("Visualizar"), IconeCadastro(TIcone::Localiza));
    auto *linha = new QHBoxLayout(grupo);
    auto *coluna1 = new QVBoxLayout;
    coluna1->addWidget(Rotulo(QStringLiteral("Departamento"), cbbDepartamento, grupo));
    coluna1->addWidget(cbbDepartamento);
    auto *coluna2 = new QVBoxLayout;
    coluna2->addWidget(Rotulo(QStringLiteral("Procedimento"), cbbProcedimento, grupo));
    coluna2->addWidget(cbbProcedimento);
    linha->addLayout(coluna1);
    linha->addLayout(coluna2, 1);
    linha->addWidget(btnVisualizar, 0, Qt::AlignBottom);

#ifdef VELTO_WEBENGINE
    auto *vista = new QWebEngineView(this);
    // The page is parented to the view and replaces its default page, so every load passes the
    // host check.
    vista->setPage(new TPaginaProcedimento(vista));
    // navegador holds either widget; code that needs the view casts it back under the same
    // VELTO_WEBENGINE condition.
    navegador = vista;
#else
    // Without the web engine, the lower area is only a note, and the document opens outside the
    // program.
    auto *nota = new QLabel(QStringLiteral("O procedimento escolhido é aberto no navegador do computador."), this);
    nota->setAlignment(Qt::AlignCenter);
    nota->setWordWrap(true);
    nota->setFrameShape(QFrame::StyledPanel);
    navegador = nota;
#endif
    navegador->setObjectName(QStringLiteral("navegador"));

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);
    raiz->addWidget(grupo);
    raiz->addWidget(navegador, 1);
    resize(900, 620);

    // Each department change reloads the procedure list; FormShow blocks this signal while it
    // fills the departments.
    connect(cbbDepartamento, &QComboBox::currentIndexChanged, this,
            [this] { protegido([this] { PreencheProcedimentos(); }); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { protegido([this] { btnVisualizarClick(); }); });
}

// Decided when the program is built, by VELTO_WEBENGINE.
bool TfrmVisualizaProcedimentosEmpresa::NavegadorEmbutido()
{
#ifdef VELTO_WEBENGINE
    return true;
#else
    return false;
#endif
}

QString TfrmVisualizaProcedimentosEmpresa::EnderecoProcedimento(const QString &nmArquivo)
{
    const QString nome = nmArquivo.trimmed();
    // Examples: "Manual Caixa.pdf" passes; "../x.pdf", "a/b.pdf" and even "v1..2.pdf" are refused,
    // since any ".." counts.
    if (nome.isEmpty() || nome.contains(u'/') || nome.contains(u'\\') || nome.contains(QStringLiteral("..")))
        return {};
    // The name is percent-encoded as a whole, so "Manual Caixa.pdf" ends as Manual%20Caixa.pdf
    // after the procedures folder of EnderecoWeb.
    return Sessao().EnderecoWeb(QStringLiteral("/ArquivosAnexados/ProcedimentosEmpresa/"))
        + QString::fromLatin1(QUrl::toPercentEncoding(nome));
}

void TfrmVisualizaProcedimentosEmpresa::FormShow()
{
    TConsulta q(QStringLiteral("SELECT idDepartamento, nmDepartamento FROM tbgDepartamento WITH (NOLOCK) "
                               "ORDER BY nmDepartamento"));
    {
        // The blocker keeps currentIndexChanged from reloading procedures for each item MontaCbb
        // adds; PreencheProcedimentos then runs once for the final selection.
        const QSignalBlocker bloqueio(cbbDepartamento);
        Sessao().MontaCbb({}, QStringLiteral("idDepartamento"), QStringLiteral("nmDepartamento"), cbbDepartamento, q);
    }
    PreencheProcedimentos();
}

void TfrmVisualizaProcedimentosEmpresa::PreencheProcedimentos()
{
    cbbProcedimento->clear();
    // With no department chosen (key below 0), the list stays empty, which btnVisualizarClick then
    // reports.
    if (TGeral::CbbChave(cbbDepartamento) < 0)
        return;
    TConsulta q;
    q.add(QStringLiteral("SELECT idProcedimento, nmProcedimento, nmArquivo FROM tbgArquivosProcedimentos WITH (NOLOCK)"))
        .add(QStringLiteral("WHERE flDesativado = 0 AND idDepartamento = :idDepartamento"))
        .add(QStringLiteral("ORDER BY nmProcedimento"))
        .bind(QStringLiteral("idDepartamento"), TGeral::CbbChave(cbbDepartamento));
    q.abre();
    while (q.proximo()) {
        // Each item carries the procedure id as its data and the file name under UserRole + 1,
        // which btnVisualizarClick reads back.
        cbbProcedimento->addItem(q.valor(QStringLiteral("nmProcedimento")).toString().trimmed(),
                                 q.valor(QStringLiteral("idProcedimento")).toInt());
        cbbProcedimento->setItemData(cbbProcedimento->count() - 1,
                                     q.valor(QStringLiteral("nmArquivo")).toString().trimmed(), Qt::UserRole + 1);
    }
    // The first procedure is selected so that Visualizar works without a choice.
    if (cbbProcedimento->count() > 0)
        cbbProcedimento->setCurrentIndex(0);
}

void TfrmVisualizaProcedimentosEmpresa::btnVisualizarClick()
{
    TGeral &s = Sessao();
    // An empty procedure list has current index -1, and nothing is loaded.
    if (cbbProcedimento->currentIndex() < 0) {
        s.MSG_OK(QStringLiteral("Não Há Procedimentos para Visualizar!"));
        cbbProcedimento->setFocus();
        return;
    }
    const QString arquivo = cbbProcedimento->currentData(Qt::UserRole + 1).toString();
    const QString endereco = EnderecoProcedimento(arquivo);
    // A file name that EnderecoProcedimento refuses is shown to the user, and nothing is opened.
    if (endereco.isEmpty()) {
        s.MSG_OK(QStringLiteral("O nome do arquivo deste procedimento não é válido: %1").arg(arquivo), true);
        return;
    }
    // Recorded before opening, so enderecoAtual reports the request even when the desktop cannot
    // open it.
    m_endereco = endereco;
#ifdef VELTO_WEBENGINE
    auto *vista = static_cast<QWebEngineView *>(navegador);
    // The host must be set before setUrl, because the page checks this first navigation against it
    // and would otherwise refuse the load.
    static_cast<TPaginaProcedimento *>(vista->page())->host = QUrl(endereco).host();
    vista->setUrl(QUrl(endereco));
#else
    // A false from abrirEndereco only shows the address in a message.
    if (!s.servicos().abrirEndereco(endereco))
        s.MSG_OK(QStringLiteral("Não foi possível abrir o endereço ") + endereco, true);
#endif
}

void TfrmVisualizaProcedimentosEmpresa::Mostra(QWidget *sobre)
{
    // Built on the heap, parented to the given window or, when that is null, to the application's
    // active window, and shown through Fabrica::mostraModal.
    auto *janela = new TfrmVisualizaProcedimentosEmpresa(sobre ? sobre : QApplication::activeWindow());
    Fabrica::mostraModal(janela);
}
