/*
 * Shows a protocol's attachments and attaches, downloads and deletes them through a store client
 * that exists only while an action runs. Each action first checks its input, then builds a
 * TFimDaAcao and, in a nested block, a TOcupado. The block's end restores the buttons and deletes
 * the client. Only after that does the TFimDaAcao see emProcesso as false, so it may emit
 * fechamentoPronto. Rows carry their TAnexo in a data role, and marcados() skips the temporary
 * upload row. podeFechar, CancelarClick and the destructor reach the running transfer through
 * m_s3, which is null between actions.
 */
#include "sprints/listaanexos.h"

#include "data/erros.h"
#include "data/geral.h"
#include "ui/simples.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace {
// Data roles on column 0 of each row: anexoDe reads the first, and marcados() skips rows whose
// second is non-zero.
constexpr int PapelAnexo = Qt::UserRole;
constexpr int PapelTemporario = Qt::UserRole + 1; // 9999 on the row of a file being sent
const QString Aguarde = QStringLiteral("Aguarde...");
} // namespace

// The state of the list while an action runs: its button says "Aguarde...",
// the three buttons are disabled, the cursor is the hourglass, and the
// action's client of the store exists (so closing can interrupt it).
class TListaAnexosProtocolo::TOcupado {
public:
    TOcupado(TListaAnexosProtocolo *lista, QPushButton *botao)
        : m_lista(lista), m_botao(botao), m_texto(botao->text())
    {
        // The client lives only for this action. Because m_s3 is a QPointer, it reads null again
        // once the destructor deletes it, and the cancel and close paths rely on that.
        lista->m_s3 = new TClienteS3(TConfigS3::DaInstalacao(), lista);
        lista->m_emProcesso = true;
        botao->setText(Aguarde);
        for (QPushButton *b : {lista->btnAnexar, lista->btnDownload, lista->btnExcluir})
            b->setEnabled(false);
        // Cancelar is the one button live during an action, which also arms its Esc shortcut.
        lista->btnCancelar->setEnabled(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        emit lista->processamentoAlterado(true);
    }
    ~TOcupado()
    {
        // This runs on every exit from the block, a thrown error included, so the buttons and the
        // cursor cannot stay in the busy state.
        delete m_lista->m_s3;
        QApplication::restoreOverrideCursor();
        m_botao->setText(m_texto);
        m_lista->btnCancelar->setEnabled(false);
        for (QPushButton *b : {m_lista->btnAnexar, m_lista->btnDownload, m_lista->btnExcluir})
            b->setEnabled(true);
        m_lista->m_emProcesso = false;
        emit m_lista->processamentoAlterado(false);
    }
    TOcupado(const TOcupado &) = delete;
    TOcupado &operator=(const TOcupado &) = delete;

private:
    TListaAnexosProtocolo *m_lista;
    QPushButton *m_botao;
    QString m_texto;
};

// Runs last on every way out of an action: a close the user asked for
// meanwhile may proceed now that nothing of the action is left on the stack.
class TListaAnexosProtocolo::TFimDaAcao {
public:
    explicit TFimDaAcao(TListaAnexosProtocolo *lista) : m_lista(lista) {}
    ~TFimDaAcao()
    {
        // Each action declares this object before its TOcupado, so it is destroyed after it and
        // m_emProcesso is already false here. A close the user accepted during the action is
        // signalled here, not in podeFechar.
        if (m_lista->m_fecharAoTerminar && !m_lista->m_emProcesso)
            emit m_lista->fechamentoPronto();
    }
    TFimDaAcao(const TFimDaAcao &) = delete;
    TFimDaAcao &operator=(const TFimDaAcao &) = delete;

private:
    TListaAnexosProtocolo *m_lista;
};

TListaAnexosProtocolo::TListaAnexosProtocolo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TListaAnexosProtocolo"));
    btnAnexar = new QPushButton(QStringLiteral("Anexar"), this);
    btnAnexar->setObjectName(QStringLiteral("btnAnexar"));
    btnDownload = new QPushButton(QStringLiteral("Download"), this);
    btnDownload->setObjectName(QStringLiteral("btnDownload"));
    btnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    btnAnexar->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnDownload->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btnExcluir->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btnCancelar->setToolTip(QStringLiteral("Interrompe a transferência em andamento (Esc)"));
    // A window shortcut, live only while the button is enabled: Esc stops a
    // transfer instead of closing the window, and otherwise does what it did.
    btnCancelar->setShortcut(QKeySequence(Qt::Key_Escape));
    // Disabled until an action starts, which also leaves Esc to the window.
    btnCancelar->setEnabled(false);
    for (QPushButton *b : {btnAnexar, btnDownload, btnExcluir, btnCancelar}) {
        // Without auto-default, Enter in a host dialog does not press one of these buttons.
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }

    lvAnexos = new QTreeWidget(this);
    lvAnexos->setObjectName(QStringLiteral("lvAnexos"));
    lvAnexos->setRootIsDecorated(false);
    lvAnexos->setUniformRowHeights(true);
    lvAnexos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvAnexos->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAnexos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvAnexos->setHeaderLabels({QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho")});
    lvAnexos->header()->setStretchLastSection(false);
    lvAnexos->header()->resizeSection(0, 500);
    lvAnexos->header()->resizeSection(1, 80);

    chkMarcarTodos = new QCheckBox(QStringLiteral("Marcar todos"), this);
    chkMarcarTodos->setObjectName(QStringLiteral("chkMarcarTodos"));

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAnexar);
    botoes->addWidget(btnDownload);
    botoes->addWidget(btnExcluir);
    botoes->addWidget(btnCancelar);
    botoes->addStretch();
    raiz->addLayout(botoes);
    raiz->addWidget(lvAnexos, 1);
    raiz->addWidget(chkMarcarTodos);

    connect(btnAnexar, &QPushButton::clicked, this, [this] {
        TfrmSimples::protegido([this] {
            // A handler in aoAnexar replaces the attach action; both run under protegido, like the
            // other buttons.
            if (aoAnexar)
                aoAnexar();
            else
                AnexarClick();
        });
    });
    connect(btnDownload, &QPushButton::clicked, this, [this] { TfrmSimples::protegido([this] { DownloadClick(); }); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { TfrmSimples::protegido([this] { ExcluirClick(); }); });
    connect(lvAnexos, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // A double-click on a selected row downloads all checked rows, not only the clicked one.
        if (item && item->isSelected())
            TfrmSimples::protegido([this] { DownloadClick(); });
    });
    connect(btnCancelar, &QPushButton::clicked, this, &TListaAnexosProtocolo::CancelarClick);
    connect(chkMarcarTodos, &QCheckBox::clicked, this, [this] { MarcarTodosClick(); });
}

TListaAnexosProtocolo::~TListaAnexosProtocolo()
{
    // Stops a transfer still running when the widget goes; the client is a child and is destroyed
    // with it.
    if (m_s3)
        m_s3->cancela();
}

QString TListaAnexosProtocolo::PerguntaFechar()
{
    return QStringLiteral("O sistema está processando arquivos em anexo. Se fechar esta tela o processamento será "
                          "encerrado.\n\nDeseja realmente fechar esta tela?");
}

TAnexo TListaAnexosProtocolo::anexoDe(const QTreeWidgetItem *item)
{
    // A null item gives an empty TAnexo.
    return item ? item->data(0, PapelAnexo).value<TAnexo>() : TAnexo{};
}

QList<QTreeWidgetItem *> TListaAnexosProtocolo::marcados() const
{
    QList<QTreeWidgetItem *> r;
    for (int i = 0; i < lvAnexos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvAnexos->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked && item->data(0, PapelTemporario).toInt() == 0)
            r << item;
    }
    return r;
}

void TListaAnexosProtocolo::defineProtocolo(int idProtocolo)
{
    // Ignored during an action, so the running action's protocol and rows stay as they were.
    if (m_emProcesso)
        return;
    m_idProtocolo = idProtocolo;
    lvAnexos->clear();
}

QTreeWidgetItem *TListaAnexosProtocolo::adicionaLinha(const QString &nome, const QString &tamanho, const TAnexo &anexo)
{
    auto *item = new QTreeWidgetItem(lvAnexos, {nome, tamanho});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, PapelAnexo, QVariant::fromValue(anexo));
    return item;
}

void TListaAnexosProtocolo::MontaAnexos()
{
    if (m_emProcesso)
        return;
    // Brings the view back to its two columns before the rows are rebuilt.
    while (lvAnexos->columnCount() > 2)
        lvAnexos->setColumnCount(2);
    lvAnexos->clear();
    // With no protocol (zero or negative) the list stays empty and nothing is queried.
    if (m_idProtocolo <= 0)
        return;
    // The shown name is nmArquivoSemAData, trimmed; the TAnexo keeps nmArquivo, from which the
    // store key is built.
    for (const TAnexo &a : AnexosProtocolo::Lista(m_idProtocolo))
        adicionaLinha(a.nmArquivoSemAData.trimmed(), a.dsTamanho, a);
}

QString TListaAnexosProtocolo::bucket() const
{
    // Empty between actions, because no client exists then.
    return m_s3 ? m_s3->config().bucket : QString();
}

void TListaAnexosProtocolo::avisa(const QString &texto, bool erro)
{
    // The user chose to close the window: the interrupted action needs no word.
    if (!m_fecharAoTerminar)
        Sessao().MSG_OK(texto, erro);
}

bool TListaAnexosProtocolo::podeFechar()
{
    if (!m_emProcesso)
        return true;
    // A close was already accepted: keep refusing until fechamentoPronto, without asking again.
    if (m_fecharAoTerminar)
        return false;
    TGeral &s = Sessao();
    // While the session is ending, the question is skipped and the close is accepted at once.
    if (!s.Encerrando && s.MSG_SIM_NAO(PerguntaFechar()) != IServicos::mrYes)
        return false;
    // The window stays open for now; the cancelled action unwinds, and TFimDaAcao emits
    // fechamentoPronto.
    m_fecharAoTerminar = true;
    if (m_s3)
        m_s3->cancela();
    return false;
}

void TListaAnexosProtocolo::CancelarClick()
{
    if (m_emProcesso && m_s3)
        m_s3->cancela();
}

bool TListaAnexosProtocolo::listaVaziaOuNadaMarcado(const QString &semMarcados)
{
    // An empty list is reported before missing ticks, and the list gets the focus.
    if (lvAnexos->topLevelItemCount() == 0) {
        Sessao().MSG_OK(QStringLiteral("Não há arquivos na lista."));
        lvAnexos->setFocus();
        return true;
    }
    if (marcados().isEmpty()) {
        Sessao().MSG_OK(semMarcados);
        return true;
    }
    return false;
}

void TListaAnexosProtocolo::AnexarClick()
{
    // A protocol is required, since the file needs a protocol to be recorded under.
    if (m_emProcesso || m_idProtocolo <= 0)
        return;
    const QStringList arquivos = Sessao().servicos().abrirArquivos(
        QStringLiteral("Abrir arquivo de retorno"), QString(), QStringLiteral("Todos os arquivos (*)"));
    if (arquivos.isEmpty())
        return;
    // Rows go to the protocol that was current when the action began.
    const int idProtocolo = m_idProtocolo;
    const TFimDaAcao fim(this);
    {
        TOcupado ocupado(this, btnAnexar);
        TClienteS3 &s3 = *m_s3;
        // Read once while the client exists; the name callback and the loop both use this copy.
        const QString nomeBucket = bucket();
        bool falhou = false;
        QString semResposta;
        try {
            for (const QString &arquivo : arquivos) {
                // A name some row or object has already would replace that object.
                const QString nome = AnexosProtocolo::NomeLivre(momento(), arquivo, [&](const QString &n) {
                    // The callback answers whether a candidate name is taken: first by a recorded
                    // row, then by an object in the bucket.
                    if (AnexosProtocolo::NomeRegistrado(n))
                        return true;
                    try {
                        return s3.existeObjeto(nomeBucket, AnexosProtocolo::Chave(n));
                    } catch (const ErroS3 &e) {
                        if (e.status() == 0)
                            throw; // interrupted, or no answer: the action ends
                        return false; // an account that may not ask: the rows decide
                    }
                });
                // A placeholder row shows progress, and repaint draws it now rather than waiting
                // for the event loop.
                QTreeWidgetItem *linha =
                    new QTreeWidgetItem(lvAnexos, {QStringLiteral("Enviando arquivo... Aguarde."), QString()});
                linha->setData(0, PapelTemporario, 9999);
                lvAnexos->scrollToItem(linha);
                lvAnexos->repaint();

                // The size is read before sending and is recorded with the row in readable form.
                const qint64 bytes = AnexosProtocolo::TamanhoDoArquivo(arquivo);
                s3.enviaArquivo(nomeBucket, arquivo, AnexosProtocolo::Chave(nome));
                // After a successful upload the placeholder shows the local file name until
                // MontaAnexos rebuilds the list.
                linha->setText(0, TGeral::TrocaCaracterEspecial(QFileInfo(arquivo).fileName(), true));
                try {
                    AnexosProtocolo::Registra(idProtocolo, nome, AnexosProtocolo::FormatarTamanhoDeArquivo(bytes));
                } catch (const ErroVelto &) {
                    // No row points at the object: it goes again.
                    try {
                        // Deletes the stored object so that no object is left without a row. A
                        // failure of this delete is swallowed and the registration error goes on.
                        s3.excluiObjeto(nomeBucket, AnexosProtocolo::Chave(nome));
                    } catch (const ErroVelto &) {
                    }
                    throw;
                }
            }
        } catch (const ErroS3 &e) {
            // Stopped by the user: nothing to tell.
            falhou = !e.cancelada();
            if (e.semResposta())
                semResposta = e.mensagem();
        } catch (const ErroVelto &) {
            // Any other failure ends the remaining files and is reported with the generic message.
            falhou = true;
        }
        // A no-answer message takes precedence over the generic one. A cancel sets neither, so
        // nothing is shown.
        if (!semResposta.isEmpty())
            avisa(semResposta, true);
        else if (falhou)
            avisa(QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!"), true);
    }
    // Skipped when the window is closing; otherwise the list is reloaded so the placeholders
    // become real rows.
    if (!m_fecharAoTerminar)
        MontaAnexos();
}

void TListaAnexosProtocolo::DownloadClick()
{
    if (m_emProcesso)
        return;
    // The list and the ticks are checked before the folder is asked for.
    if (listaVaziaOuNadaMarcado(QStringLiteral("Selecione os arquivos para fazer o download.")))
        return;
    QString pasta;
    if (!Sessao().SelectDirectory(QStringLiteral("Selecione uma pasta para baixar os arquivos:"), QString(), pasta))
        return;
    // Taken before the busy state; no placeholder exists between actions, so none can be included.
    const QList<QTreeWidgetItem *> linhas = marcados();
    const TFimDaAcao fim(this);
    {
        TOcupado ocupado(this, btnDownload);
        const QString nomeBucket = bucket();
        const bool cancelada = !porLinha(linhas, QStringLiteral("Baixando arquivo... Aguarde."), [&](const TAnexo &a) {
            // Only the file-name part of the stored name: it never leaves the chosen folder.
            const QString nomeLocal = AnexosProtocolo::NomeLocal(a.nmArquivo);
            if (nomeLocal.isEmpty())
                throw ErroVelto(QStringLiteral("O nome do anexo \"%1\" não serve como nome de arquivo.").arg(a.nmArquivo));
            m_s3->baixaObjeto(nomeBucket, AnexosProtocolo::Chave(a.nmArquivo), QDir(pasta).filePath(nomeLocal));
        });
        // Shown once every row was tried, even if some were reported as errors; never shown after
        // a cancel.
        if (!cancelada)
            avisa(QStringLiteral("Operação concluída!"));
    }
}

void TListaAnexosProtocolo::ExcluirClick()
{
    if (m_emProcesso)
        return;
    if (listaVaziaOuNadaMarcado(QStringLiteral("Selecione os arquivos para exclusão.")))
        return;
    // Deletion asks for confirmation; download does not.
    if (Sessao().MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir os anexos selecionados?")) != IServicos::mrYes)
        return;
    const QList<QTreeWidgetItem *> linhas = marcados();
    const TFimDaAcao fim(this);
    {
        TOcupado ocupado(this, btnExcluir);
        const QString nomeBucket = bucket();
        porLinha(linhas, QStringLiteral("Excluindo arquivo... Aguarde."), [&](const TAnexo &a) {
            m_s3->excluiObjeto(nomeBucket, AnexosProtocolo::Chave(a.nmArquivo));
            // The store deleted it: only now the row goes.
            AnexosProtocolo::ExcluiRegistro(a.idArquivoProtocolo);
        });
    }
    if (!m_fecharAoTerminar)
        MontaAnexos();
}

// For example, take three rows where the second gets no answer: the first is done, the second is
// reported, the third is skipped, and the result is true.
bool TListaAnexosProtocolo::porLinha(const QList<QTreeWidgetItem *> &linhas, const QString &aguarde,
                                     const std::function<void(const TAnexo &)> &acao)
{
    for (QTreeWidgetItem *linha : linhas) {
        const TAnexo a = anexoDe(linha);
        // The row's text is kept and restored after the action, whatever its outcome.
        const QString texto = linha->text(0);
        linha->setText(0, aguarde);
        // Paints the waiting text now, because the action blocks until it finishes.
        lvAnexos->repaint();
        bool cancelada = false, semResposta = false;
        try {
            acao(a);
        } catch (const ErroS3 &e) {
            cancelada = e.cancelada();
            semResposta = e.semResposta();
            // A cancel stays silent; any other store error is reported with its message.
            if (!cancelada)
                avisa(QStringLiteral("ERRO: ") + e.mensagem(), true);
        } catch (const ErroVelto &e) {
            avisa(QStringLiteral("ERRO: ") + e.mensagem(), true);
        }
        linha->setText(0, texto);
        if (cancelada)
            return false;
        // A server that let its time-out pass would make every row wait as long.
        if (semResposta)
            break;
    }
    return true;
}

void TListaAnexosProtocolo::MarcarTodosClick()
{
    // Ticks or unticks every row, placeholders included; marcados() filters those out.
    const Qt::CheckState estado = chkMarcarTodos->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lvAnexos->topLevelItemCount(); ++i)
        lvAnexos->topLevelItem(i)->setCheckState(0, estado);
}
