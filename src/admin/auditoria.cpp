/*
 * Builds the read-only audit trail window: a filter row (period, register, contained text), a grid
 * of velAuditoriaAdministracao rows, and a count line with a cancel button. FormShow fills the
 * register list, runs a first search and focuses the text box. Pesquisa checks the dates, builds
 * the SQL with only the filters that are set, loads it into the grid and then defines the grid's
 * columns. The grid's leituraAlterada signal calls mostraQtd, which keeps the count and the cancel
 * button in step while rows arrive; Esc or "Cancelar" stop the reading.
 */
#include "admin/auditoria.h"

#include "data/consulta.h"
#include "data/dialeto.h"
#include "data/geral.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Makes the window openable by its name through RegistroJanelas, which creates it with CriaForm.
void RegistraAuditoria()
{
    RegistroJanelas::registra(QStringLiteral("TfrmAuditoriaAdministracao"),
                              [] { CriaForm<TfrmAuditoriaAdministracao>(false); });
}

namespace {

// The registers that write the trail, offered even before they wrote to it.
const QStringList &CadastrosConhecidos()
{
    // A function-local static, built on the first call; these names head the list in this order
    // whatever the trail holds.
    static const QStringList nomes{QStringLiteral("Usuário"), QStringLiteral("Grupo"), QStringLiteral("Parâmetro")};
    return nomes;
}

} // namespace

TfrmAuditoriaAdministracao::TfrmAuditoriaAdministracao(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAuditoriaAdministracao"));
    setWindowTitle(QStringLiteral("Auditoria da Administração"));
    auto *l = new QVBoxLayout(this);

    auto *filtros = new QHBoxLayout;
    edtDtInicial = new TDataEdit(this);
    edtDtInicial->setObjectName(QStringLiteral("edtDtInicial"));
    edtDtFinal = new TDataEdit(this);
    edtDtFinal->setObjectName(QStringLiteral("edtDtFinal"));
    cbbCadastro = new QComboBox(this);
    cbbCadastro->setObjectName(QStringLiteral("cbbCadastro"));
    cbbCadastro->setMinimumWidth(130);
    edtTexto = new QLineEdit(this);
    edtTexto->setObjectName(QStringLiteral("edtTexto"));
    edtTexto->setToolTip(QStringLiteral("Texto contido no registro ou no campo alterado."));
    btnPesquisar = Botao(QStringLiteral("Pesquisar"), QStringLiteral("btnPesquisar"), this);
    filtros->addWidget(Rotulo(QStringLiteral("Período:"), edtDtInicial, this));
    filtros->addWidget(edtDtInicial);
    filtros->addWidget(Rotulo(QStringLiteral("a"), edtDtFinal, this));
    filtros->addWidget(edtDtFinal);
    filtros->addSpacing(12);
    filtros->addWidget(Rotulo(QStringLiteral("Cadastro:"), cbbCadastro, this));
    filtros->addWidget(cbbCadastro);
    filtros->addSpacing(12);
    filtros->addWidget(Rotulo(QStringLiteral("Contém:"), edtTexto, this));
    filtros->addWidget(edtTexto, 1);
    filtros->addWidget(btnPesquisar);
    l->addLayout(filtros);

    dbgAuditoria = new TGradeDados(this);
    dbgAuditoria->setObjectName(QStringLiteral("dbgAuditoria"));
    l->addWidget(dbgAuditoria, 1);

    auto *baixo = new QHBoxLayout;
    lblQtdResultado = new QLabel(this);
    lblQtdResultado->setObjectName(QStringLiteral("lblQtdResultado"));
    btnCancelaLeitura = Botao(QStringLiteral("Cancelar"), QStringLiteral("btnCancelaLeitura"), this);
    btnCancelaLeitura->hide();
    baixo->addWidget(lblQtdResultado);
    baixo->addWidget(btnCancelaLeitura);
    baixo->addStretch();
    l->addLayout(baixo);

    // The button and Enter in the text box run the same search inside protegido; Pesquisa's false
    // result is dropped here because it has already told the user.
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { protegido([this] { Pesquisa(); }); });
    connect(edtTexto, &QLineEdit::returnPressed, this, [this] { protegido([this] { Pesquisa(); }); });
    // Only stops the grid's reading; the rows read so far stay in the grid.
    connect(btnCancelaLeitura, &QPushButton::clicked, this, [this] { dbgAuditoria->cancelaLeitura(); });
    // Each change in the reading state refreshes the label, so the count grows while slices arrive
    // and shows whether the reading stopped early.
    connect(dbgAuditoria->modelo(), &TModeloGrade::leituraAlterada, this, [this] { mostraQtd(); });
    resize(980, 560);
}

void TfrmAuditoriaAdministracao::FormShow()
{
    montaCadastros();
    Pesquisa();
    edtTexto->setFocus();
}

void TfrmAuditoriaAdministracao::keyPressEvent(QKeyEvent *e)
{
    // Esc is taken only while the grid is still reading; otherwise it goes on to TfrmSimples as
    // usual.
    if (e->key() == Qt::Key_Escape && dbgAuditoria->lendo()) {
        dbgAuditoria->cancelaLeitura();
        e->accept();
        return;
    }
    TfrmSimples::keyPressEvent(e);
}

void TfrmAuditoriaAdministracao::montaCadastros()
{
    const QString atual = cbbCadastro->currentText();
    QStringList nomes = CadastrosConhecidos();
    TConsulta q(QStringLiteral("SELECT DISTINCT nmCadastro FROM velAuditoriaAdministracao WITH (NOLOCK) ORDER BY nmCadastro"));
    q.abre();
    while (q.proximo()) {
        const QString nome = q.valor(0).toString().trimmed();
        bool presente = false;
        // The comparison ignores case, so a trail name that differs from a known one only in case
        // is not added twice. Trail names that are new follow the known ones, in the query's
        // order.
        for (const QString &n : std::as_const(nomes))
            presente = presente || n.compare(nome, Qt::CaseInsensitive) == 0;
        if (!presente)
            nomes << nome;
    }
    cbbCadastro->clear();
    cbbCadastro->addItem(QStringLiteral("Todos"));
    cbbCadastro->addItems(nomes);
    const int i = cbbCadastro->findText(atual);
    cbbCadastro->setCurrentIndex(i < 0 ? 0 : i);
}

bool TfrmAuditoriaAdministracao::Pesquisa()
{
    // Both dates are checked before anything else; the first one that is not valid stops the
    // search, and its text is shown in the message.
    for (TDataEdit *d : {edtDtInicial, edtDtFinal})
        if (!d->dataValida()) {
            Sessao().MSG_OK(QStringLiteral("'%1' não é uma data válida.").arg(d->text()), true);
            d->setFocus();
            return false;
        }
    // A non-empty result means the period is refused; it carries the message and the field to
    // focus.
    if (const auto r = RegraDatas::ConferePeriodo({edtDtInicial, QStringLiteral("Data Inicial")},
                                                  {edtDtFinal, QStringLiteral("Data Final")})) {
        Sessao().MSG_OK(r.mensagem, true);
        r.campo->setFocus();
        return false;
    }
    TConsulta q;
    // "WHERE 1 = 1" lets each filter that follows be appended with AND.
    q.add(QStringLiteral("SELECT A.idAuditoria, A.dtRegistro, COALESCE(U.nmUsuario, U.nmLogin) AS nmUsuario,"))
        .add(QStringLiteral("       A.nmCadastro, A.idRegistro, A.dsRegistro, A.dsCampo, A.dsValorAnterior, A.dsValorNovo"))
        .add(QStringLiteral("FROM velAuditoriaAdministracao A WITH (NOLOCK)"))
        .add(QStringLiteral("LEFT JOIN vwUsuario U WITH (NOLOCK) ON U.idUsuario = A.idUsuario"))
        .add(QStringLiteral("WHERE 1 = 1"));
    // The start bound is midnight of the initial day and is included.
    if (!edtDtInicial->vazia())
        q.add(QStringLiteral("  AND A.dtRegistro >= :dtInicial")).bind(QStringLiteral("dtInicial"), QDateTime(edtDtInicial->data(), QTime(0, 0)));
    // The end bound is midnight of the day after the final one and is excluded, so the whole final
    // day counts: final day D keeps a row at D 23:59:59 and drops one at D+1 00:00.
    if (!edtDtFinal->vazia())
        q.add(QStringLiteral("  AND A.dtRegistro < :dtFinal"))
            .bind(QStringLiteral("dtFinal"), QDateTime(edtDtFinal->data().addDays(1), QTime(0, 0)));
    // An index above 0 filters by the exact text shown in the list.
    if (cbbCadastro->currentIndex() > 0)
        q.add(QStringLiteral("  AND A.nmCadastro = :nmCadastro")).bind(QStringLiteral("nmCadastro"), cbbCadastro->currentText());
    const QString texto = edtTexto->text().trimmed();
    // Each LIKE gets its own parameter name; both are bound to the same "contains" pattern from
    // TDialeto::contem.
    if (!texto.isEmpty())
        q.add(QStringLiteral("  AND (A.dsRegistro LIKE :texto OR A.dsCampo LIKE :texto2)"))
            .bind(QStringLiteral("texto"), TDialeto::contem(texto))
            .bind(QStringLiteral("texto2"), TDialeto::contem(texto));
    // idAuditoria breaks ties between rows with the same dtRegistro, so their order stays stable
    // between searches.
    q.add(QStringLiteral("ORDER BY A.dtRegistro DESC, A.idAuditoria DESC"));
    q.abre();
    // The columns are defined after each load; idAuditoria and idRegistro are selected but get no
    // column here.
    dbgAuditoria->carrega(q);
    dbgAuditoria->iniciaColunas();
    dbgAuditoria->adicionaColuna(QStringLiteral("dtRegistro"), QStringLiteral("Data"), 120, TDateTimeColumn);
    dbgAuditoria->adicionaColuna(QStringLiteral("nmUsuario"), QStringLiteral("Usuário"), 160, TSemFormato);
    dbgAuditoria->adicionaColuna(QStringLiteral("nmCadastro"), QStringLiteral("Cadastro"), 90, TSemFormato);
    dbgAuditoria->adicionaColuna(QStringLiteral("dsRegistro"), QStringLiteral("Registro"), 160, TSemFormato);
    dbgAuditoria->adicionaColuna(QStringLiteral("dsCampo"), QStringLiteral("Campo"), 200, TSemFormato);
    dbgAuditoria->adicionaColuna(QStringLiteral("dsValorAnterior"), QStringLiteral("Valor anterior"), 110, TSemFormato);
    dbgAuditoria->adicionaColuna(QStringLiteral("dsValorNovo"), QStringLiteral("Valor novo"), 110, TSemFormato);
    dbgAuditoria->terminaColunas();
    // Shows the count at once; if the grid is still reading, leituraAlterada updates it later.
    mostraQtd();
    return true;
}

void TfrmAuditoriaAdministracao::mostraQtd()
{
    // There are three states. While the grid reads, the label shows "Qtd.: N..." and Cancelar is
    // visible. A reading that was stopped adds " (leitura interrompida)". A complete read shows
    // the count alone.
    const bool lendo = dbgAuditoria->lendo();
    QString texto = QStringLiteral("Qtd.: ") + QString::number(dbgAuditoria->linhas());
    if (lendo)
        texto += QStringLiteral("...");
    else if (dbgAuditoria->modelo()->interrompida())
        texto += QStringLiteral(" (leitura interrompida)");
    lblQtdResultado->setText(texto);
    btnCancelaLeitura->setVisible(lendo);
}
