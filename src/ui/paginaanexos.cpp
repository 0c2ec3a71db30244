/*
 * An attachments page that lists a record's files from TAnexosWeb and runs uploads, deletions and
 * downloads against them, one at a time. inicia and termina raise and drop m_emProcesso around
 * each transfer and announce it through processamentoAlterado, and every handler first refuses to
 * act while the flag is up. Closing cooperates with a running transfer. podeFechar sets
 * m_fecharAoTerminar and cancels the session's HTTP transfer. The handler's catch then clears the
 * flag while avisa keeps quiet. Finally, the TFimDaAcao guard, destroyed as the handler returns,
 * calls concluiAcao, which emits fechamentoPronto.
 */
#include "ui/paginaanexos.h"

#include "data/erros.h"
#include "data/geral.h"
#include "ui/simples.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace {
// Each row keeps on column 0 the attachment's key under PapelChave and its stored server name
// under PapelArmazenado; the visible columns hold only the file name and its size.
constexpr int PapelChave = Qt::UserRole;
constexpr int PapelArmazenado = Qt::UserRole + 1;

// The class of an error as the download failure names it.
QString classeDoErro(const ErroVelto &e)
{
    // Tested in this order; an error of any other subclass is named ErroVelto.
    if (dynamic_cast<const ErroHttp *>(&e))
        return QStringLiteral("ErroHttp");
    if (dynamic_cast<const ErroBanco *>(&e))
        return QStringLiteral("ErroBanco");
    return QStringLiteral("ErroVelto");
}
} // namespace

TPaginaAnexos::TPaginaAnexos(const TAnexosWeb::Config &config, QWidget *parent)
    : QWidget(parent), m_anexos(config)
{
    setObjectName(QStringLiteral("TPaginaAnexos"));
    lblAnexos = new QLabel(QStringLiteral("Anexos"), this);
    lblAnexos->setObjectName(QStringLiteral("lblAnexos"));
    QFont f = lblAnexos->font();
    f.setPixelSize(15);
    lblAnexos->setFont(f);
    lblAnexos->setStyleSheet(QStringLiteral("color: rgb(0, 96, 191);"));

    btnAnexar = new QPushButton(QStringLiteral("Anexar"), this);
    btnAnexar->setObjectName(QStringLiteral("btnAnexar"));
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    for (QPushButton *b : {btnAnexar, btnExcluir}) {
        // Not auto-default, so Enter pressed elsewhere in a dialog holding the page does not press
        // these buttons.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    btnAnexar->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnExcluir->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));

    lvAnexos = new QTreeWidget(this);
    lvAnexos->setObjectName(QStringLiteral("lvAnexos"));
    lvAnexos->setRootIsDecorated(false);
    lvAnexos->setUniformRowHeights(true);
    // Several rows may be selected, but each action uses only the current row, and only when it is
    // selected too (linhaSelecionada).
    lvAnexos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvAnexos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAnexos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvAnexos->setHeaderLabels({QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho")});
    lvAnexos->header()->resizeSection(0, 350);
    lvAnexos->header()->resizeSection(1, 80);
    lvAnexos->header()->setStretchLastSection(false);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(10, 10, 10, 10);
    auto *topo = new QHBoxLayout;
    topo->addWidget(lblAnexos);
    topo->addStretch();
    topo->addWidget(btnAnexar);
    topo->addWidget(btnExcluir);
    raiz->addLayout(topo);
    raiz->addWidget(lvAnexos, 1);

    connect(btnAnexar, &QPushButton::clicked, this, [this] { TfrmSimples::protegido([this] { btnAnexarClick(); }); });
    connect(btnExcluir, &QPushButton::clicked, this,
            [this] { TfrmSimples::protegido([this] { btnExcluirClick(); }); });
    connect(lvAnexos, &QTreeWidget::itemDoubleClicked, this,
            [this] { TfrmSimples::protegido([this] { lvAnexosDblClick(); }); });
}

QString TPaginaAnexos::MensagemProcessando()
{
    return QStringLiteral("O sistema está processando arquivos em anexo. Por favor aguarde.");
}

QString TPaginaAnexos::PerguntaFechar()
{
    return QStringLiteral("O sistema está processando arquivos em anexo. Se fechar esta tela o processamento será "
                          "encerrado.\n\nDeseja realmente fechar esta tela?");
}

int TPaginaAnexos::chaveDe(const QTreeWidgetItem *item)
{
    return item ? item->data(0, PapelChave).toInt() : 0;
}

QString TPaginaAnexos::armazenadoDe(const QTreeWidgetItem *item)
{
    return item ? item->data(0, PapelArmazenado).toString() : QString();
}

void TPaginaAnexos::defineDono(int dono)
{
    // Ignored while a transfer runs, so neither the owner nor the rows change under it; otherwise
    // the list is only emptied, and carrega has to be called to fill it again.
    if (m_emProcesso)
        return;
    m_dono = dono;
    lvAnexos->clear();
}

QTreeWidgetItem *TPaginaAnexos::adicionaLinha(const QString &nome, const QString &tamanho, int id,
                                              const QString &armazenado)
{
    auto *item = new QTreeWidgetItem(lvAnexos, {nome, tamanho});
    item->setData(0, PapelChave, id);
    item->setData(0, PapelArmazenado, armazenado);
    return item;
}

void TPaginaAnexos::carrega()
{
    if (m_emProcesso)
        return;
    lvAnexos->clear();
    if (m_dono <= 0)
        return;
    for (const TAnexosWeb::Anexo &a : m_anexos.lista(m_dono))
        adicionaLinha(a.nome, a.tamanho, a.id, a.armazenado);
}

QTreeWidgetItem *TPaginaAnexos::linhaSelecionada() const
{
    QTreeWidgetItem *item = lvAnexos->currentItem();
    // With extended selection the current item can be unselected, for instance after a Ctrl-click;
    // that case counts as no row.
    return item && item->isSelected() ? item : nullptr;
}

void TPaginaAnexos::inicia()
{
    m_emProcesso = true;
    emit processamentoAlterado(true);
}

void TPaginaAnexos::termina()
{
    m_emProcesso = false;
    emit processamentoAlterado(false);
}

void TPaginaAnexos::avisa(const QString &texto, bool erro)
{
    // The user chose to close the window: the interrupted transfer needs no word.
    if (!m_fecharAoTerminar)
        Sessao().MSG_OK(texto, erro);
}

void TPaginaAnexos::concluiAcao()
{
    // Only here, with nothing of the action left on the stack, may the window go.
    if (m_fecharAoTerminar && !m_emProcesso)
        emit fechamentoPronto();
}

bool TPaginaAnexos::podeFechar()
{
    if (!m_emProcesso)
        return true;
    // A close already requested returns false at once, without asking again, and waits for
    // fechamentoPronto.
    if (m_fecharAoTerminar)
        return false;
    TGeral &s = Sessao();
    // While the session is shutting down (Encerrando) the question is skipped and the transfer is
    // cancelled directly; answering No leaves everything running.
    if (!s.Encerrando && s.MSG_SIM_NAO(PerguntaFechar()) != IServicos::mrYes)
        return false;
    // The transfer ends with an error for its handler, which then lets the window go.
    m_fecharAoTerminar = true;
    // The flag is set before cancelling, so the handler's error path, muted by avisa, ends in
    // fechamentoPronto; while something runs, podeFechar itself always returns false.
    s.Http().cancela();
    return false;
}

void TPaginaAnexos::btnAnexarClick()
{
    TGeral &s = Sessao();
    if (m_emProcesso) {
        s.MSG_OK(MensagemProcessando(), true);
        return;
    }
    if (m_dono <= 0)
        return;
    const QString arquivo = s.servicos().abrirArquivo(QStringLiteral("Anexar arquivo"), QString(),
                                                      QStringLiteral("Todos os arquivos (*)"));
    if (arquivo.isEmpty())
        return;
    const int dono = m_dono;
    inicia();
    // Declared after inicia, so its destructor, which calls concluiAcao, runs on every return
    // below, after termina has already cleared the flag.
    const TFimDaAcao fim{this};
    QTreeWidgetItem *linha = nullptr;
    try {
        const QString armazenado = TAnexosWeb::NomeArmazenado(s.DataServidor(), arquivo);
        // The row shows at once, under the chosen name (accents kept).
        linha = adicionaLinha(QFileInfo(arquivo).fileName(), TAnexosWeb::TamanhoDoArquivo(arquivo), 0, armazenado);
        lvAnexos->scrollToItem(linha);
        const TAnexosWeb::Anexo a = m_anexos.envia(dono, arquivo, armazenado);
        // The row is added with key 0 before the upload and gets the key the server returned once
        // envia succeeds. On failure the row is deleted; when NomeArmazenado throws first, linha
        // is still null and the delete does nothing.
        linha->setData(0, PapelChave, a.id);
    } catch (const ErroVelto &e) {
        delete linha;
        termina();
        avisa(QStringLiteral("ERRO: ") + e.mensagem(), true);
        return;
    }
    termina();
}

void TPaginaAnexos::btnExcluirClick()
{
    TGeral &s = Sessao();
    if (m_emProcesso) {
        s.MSG_OK(MensagemProcessando(), true);
        return;
    }
    QTreeWidgetItem *linha = linhaSelecionada();
    if (!linha) {
        s.MSG_OK(QStringLiteral("Selecione o Anexo que deseja excluir!"));
        lvAnexos->setFocus();
        return;
    }
    const int id = chaveDe(linha);
    const QString armazenado = armazenadoDe(linha);
    inicia();
    const TFimDaAcao fim{this};
    try {
        // The server file goes first; if removing it fails, the row and its record both stay.
        m_anexos.excluiDoServidor(armazenado);
    } catch (const ErroVelto &e) {
        termina();
        avisa(QStringLiteral("ERRO: ") + e.mensagem(), true);
        return;
    }
    // The server confirmed: only now the row goes.
    bool excluiu = false;
    try {
        // A thrown ErroVelto and a false result end the same way: the generic message, with the
        // row kept.
        excluiu = m_anexos.excluiRegistro(id);
    } catch (const ErroVelto &) {
        excluiu = false;
    }
    termina();
    if (!excluiu) {
        avisa(QStringLiteral("Erro ao Excluir o Arquivo"), true);
        return;
    }
    // Deleting the item takes it out of lvAnexos, only after both the server file and the record
    // are gone.
    delete linha;
}

void TPaginaAnexos::lvAnexosDblClick()
{
    TGeral &s = Sessao();
    if (m_emProcesso) {
        s.MSG_OK(MensagemProcessando(), true);
        return;
    }
    QTreeWidgetItem *linha = linhaSelecionada();
    if (!linha)
        return;
    const QString armazenado = armazenadoDe(linha);
    QString pasta;
    // Cancelling the folder choice ends the action before any transfer starts, so the flag is
    // never raised.
    if (!s.SelectDirectory(QStringLiteral("Selecione uma pasta para baixar os arquivos:"), QString(), pasta))
        return;
    inicia();
    const TFimDaAcao fim{this};
    try {
        m_anexos.baixa(armazenado, pasta);
    } catch (const ErroVelto &e) {
        termina();
        QString mensagem = e.mensagem();
        // Trailing periods are stripped so exactly one ends the message: "Tempo esgotado.." from
        // an ErroHttp becomes "Erro: ErroHttp | Mensagem: Tempo esgotado.".
        while (mensagem.endsWith(u'.'))
            mensagem.chop(1);
        avisa(QStringLiteral("Erro: ") + classeDoErro(e) + QStringLiteral(" | Mensagem: ") + mensagem + u'.', true);
        return;
    }
    termina();
    avisa(QStringLiteral("Download Concluído!"));
}
