/*
 * Shows the user's unread messages one at a time. MostraMensagens gets the due list from
 * MensagensDevidas and reuses a single TfrmExibirMensagem for each entry. It loads the body, title
 * and title colour, then runs the dialog modally. In the dialog, FormShow lists the message's
 * attachments. A double-click downloads one into a chosen folder through the session's Http, with
 * progress shown in the status label. "Marcar como lida" records the reading through a stored
 * procedure and accepts. While a download runs, m_baixando blocks closing, a second download and
 * marking as read.
 */
#include "app/mensagens.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/http.h"
#include "data/procedimento.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The trailing space lets the progress figure follow directly, e.g. "Anexando... 42,50%".
const QString Anexando = QStringLiteral("Anexando... ");
const QString Concluido = QStringLiteral("Download Concluído!");
// The stored attachment name starts with a 16-character prefix of its own.
constexpr int TamanhoPrefixo = 16;

// The pixel size keeps text the same size in pixels at any screen DPI. The sans-serif hint picks a
// similar font where Tahoma is not installed.
QFont tahoma(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

} // namespace

TfrmExibirMensagem::TfrmExibirMensagem(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmExibirMensagem"));
    setWindowTitle(QStringLiteral("Mensagem para você"));
    // The fixed-size hint plus setFixedSize keep the window from being resized, and the context
    // help button is removed.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(614, 502);

    lblDsTitulo = new QLabel(this);
    lblDsTitulo->setObjectName(QStringLiteral("lblDsTitulo"));
    lblDsTitulo->setFont(tahoma(15, true));
    lblDsTitulo->setWordWrap(true);
    // The title starts in the type 2 colour. MostraMensagens sets the real colour for each
    // message.
    defineCorTitulo(CorDoTipo(2));

    redDsMensagem = new QTextEdit(this);
    redDsMensagem->setObjectName(QStringLiteral("redDsMensagem"));
    redDsMensagem->setReadOnly(true);
    redDsMensagem->setFixedSize(593, 289);
    redDsMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *lblAnexos = new QLabel(QStringLiteral("Arquivos em anexo:"), this);
    lblAnexos->setObjectName(QStringLiteral("lblAnexos"));
    QFont negrito = lblAnexos->font();
    negrito.setBold(true);
    lblAnexos->setFont(negrito);
    auto *lblCliqueDuplo = new QLabel(QStringLiteral("(Clique duplo para baixar)"), this);
    lblCliqueDuplo->setObjectName(QStringLiteral("lblCliqueDuplo"));

    lsvArquivos = new QListWidget(this);
    lsvArquivos->setObjectName(QStringLiteral("lsvArquivos"));
    lsvArquivos->setViewMode(QListView::ListMode);
    lsvArquivos->setFlow(QListView::TopToBottom);
    lsvArquivos->setWrapping(true);
    lsvArquivos->setResizeMode(QListView::Adjust);
    lsvArquivos->setIconSize(QSize(16, 16));
    lsvArquivos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvArquivos->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvArquivos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The handler reads the current item rather than the clicked one; it only proceeds when that
    // item is also selected.
    connect(lsvArquivos, &QListWidget::itemDoubleClicked, this, [this] { lsvArquivosDblClick(); });

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));

    btnMarcarComoLida = new QPushButton(QStringLiteral("Marcar como lida"), this);
    btnMarcarComoLida->setObjectName(QStringLiteral("btnMarcarComoLida"));
    // Not auto-default, so focus on this button does not make Enter mark the message as read.
    btnMarcarComoLida->setAutoDefault(false);
    btnMarcarComoLida->setMinimumWidth(120);
    connect(btnMarcarComoLida, &QPushButton::clicked, this, [this] { btnMarcarComoLidaClick(); });

    auto *legendas = new QHBoxLayout;
    legendas->setSpacing(6);
    legendas->addWidget(lblAnexos);
    legendas->addWidget(lblCliqueDuplo);
    legendas->addStretch(1);

    auto *base = new QHBoxLayout;
    base->addWidget(lblStatus, 1);
    base->addWidget(btnMarcarComoLida);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(10, 10, 10, 10);
    l->setSpacing(6);
    l->addWidget(lblDsTitulo);
    l->addWidget(redDsMensagem);
    l->addLayout(legendas);
    l->addWidget(lsvArquivos, 1);
    l->addLayout(base);
}

// Type 1 is red, 2 orange and 3 green. Any other type gives an invalid QColor, which
// defineCorTitulo ignores, so the title keeps its previous colour.
QColor TfrmExibirMensagem::CorDoTipo(int nnTipoMensagem)
{
    switch (nnTipoMensagem) {
    case 1:
        return QColor(255, 0, 0);
    case 2:
        return QColor(250, 177, 27);
    case 3:
        return QColor(0, 128, 0);
    default:
        return {};
    }
}

void TfrmExibirMensagem::defineCorTitulo(const QColor &cor)
{
    if (!cor.isValid())
        return;
    QPalette p = lblDsTitulo->palette();
    p.setColor(QPalette::WindowText, cor);
    lblDsTitulo->setPalette(p);
}

// Example: "C:\temp\..\x.pdf" becomes "C:/temp/../x.pdf" and then "x.pdf". "C:x.pdf" has no slash
// and loses its drive to become "x.pdf". ".." becomes empty, and the caller rejects an empty name.
QString TfrmExibirMensagem::NomeLocal(const QString &nmArquivo)
{
    // Only the last part of the name: a stored "..", a folder or a drive never
    // takes the file out of the chosen folder.
    QString nome = nmArquivo.trimmed();
    nome.replace(u'\\', u'/');
    nome = nome.section(u'/', -1);
    if (nome.size() >= 2 && nome.at(1) == u':' && nome.at(0).isLetter())
        nome = nome.mid(2);
    if (nome == QStringLiteral(".") || nome == QStringLiteral(".."))
        nome.clear();
    return nome;
}

// The full stored name, prefix included, is encoded into the address; only the local file drops
// the prefix.
QString TfrmExibirMensagem::EnderecoAnexo(const QString &nmArquivo)
{
    return Sessao().EnderecoWeb(QStringLiteral("/ArquivosAnexados/MensagensUsuario/")
                                + THttp::nomeParaEndereco(nmArquivo));
}

void TfrmExibirMensagem::FormShow()
{
    centraliza(nullptr);
    // Reloaded on every show because MostraMensagens changes idMensagem between runs of the same
    // dialog.
    CarregaArquivos();
    // insertPlainText leaves the cursor at the end, so this scrolls the body back to its start.
    redDsMensagem->moveCursor(QTextCursor::Start);
}

void TfrmExibirMensagem::CarregaArquivos()
{
    lsvArquivos->clear();
    TConsulta q;
    q.add(QStringLiteral("SELECT idArquivoMensagem, nmArquivo, idMensagem"))
        .add(QStringLiteral("FROM tbgArquivoMensagem WITH (NOLOCK)"))
        .add(QStringLiteral("WHERE idMensagem = :idMensagem"))
        .add(QStringLiteral("ORDER BY nmArquivo"))
        .bind(QStringLiteral("idMensagem"), idMensagem);
    q.abre();
    const QIcon icone = style()->standardIcon(QStyle::SP_FileIcon);
    while (q.proximo()) {
        const QString nome = q.valor(QStringLiteral("nmArquivo")).toString();
        // The list shows the name without its 16-character prefix; a name of 16 characters or
        // fewer shows empty. The id goes in UserRole and the full stored name in UserRole + 1 for
        // the download.
        auto *item = new QListWidgetItem(icone, nome.mid(TamanhoPrefixo), lsvArquivos);
        item->setData(Qt::UserRole, q.valor(QStringLiteral("idArquivoMensagem")).toInt());
        item->setData(Qt::UserRole + 1, nome);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

void TfrmExibirMensagem::mostraStatus(const QString &texto)
{
    lblStatus->setText(texto);
    // repaint paints at once instead of waiting for the event loop, so each progress step appears
    // during the download.
    lblStatus->repaint();
}

void TfrmExibirMensagem::lsvArquivosDblClick()
{
    QListWidgetItem *item = lsvArquivos->currentItem();
    // Returns with nothing selected and ignores a second double-click while a download is running.
    if (!item || !item->isSelected() || m_baixando)
        return;
    TGeral &s = Sessao();
    const QString nmArquivo = item->data(Qt::UserRole + 1).toString();
    QString pasta;
    if (!s.SelectDirectory(QStringLiteral("Selecione uma pasta para baixar os arquivos:"), QString(), pasta))
        return;
    // Forward slashes and a trailing slash let the folder be joined directly with the local name.
    pasta = QDir::fromNativeSeparators(pasta);
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    const QString nome = nmArquivo.trimmed();

    THttp &http = s.Http();
    m_baixando = true;
    // Stays connected only for this download; it is disconnected after any outcome so later
    // transfers do not update this dialog. An unknown or zero size sets ProgressoMax to 0, which
    // switches progress to kilobytes.
    const auto inicio = connect(&http, &THttp::transferenciaIniciada, this, [this](qint64 tamanho) {
        ProgressoMax = tamanho > 0 ? tamanho : 0;
        mostraStatus(Anexando);
    });
    // With a known size, 512000 of 1024000 bytes shows 50.00%, in the default locale's format.
    // With size 0, 2048 bytes shows 2.00 KB.
    const THttp::Progresso progresso = [this](qint64 recebidos, qint64) {
        if (ProgressoMax > 0)
            mostraStatus(Anexando + QLocale().toString(double(recebidos) / double(ProgressoMax) * 100.0, 'f', 2)
                         + u'%');
        else
            mostraStatus(Anexando + QLocale().toString(double(recebidos) / 1024.0, 'f', 2) + QStringLiteral(" KB"));
    };
    QString erroTipo, erroMensagem;
    // Errors are caught here so the disconnect and the reset of m_baixando always run before the
    // message box.
    try {
        const QString local = NomeLocal(nome);
        if (local.isEmpty())
            throw ErroVelto(QStringLiteral("O nome do arquivo \"%1\" não é válido").arg(nome));
        const QString destino = QDir::cleanPath(pasta + local);
        // A second guard: the cleaned destination must lie directly in the chosen folder,
        // otherwise the download is refused with the same message.
        if (QFileInfo(destino).absolutePath() != QFileInfo(QDir::cleanPath(pasta) + u'/').absolutePath())
            throw ErroVelto(QStringLiteral("O nome do arquivo \"%1\" não é válido").arg(nome));
        http.baixaArquivo(EnderecoAnexo(nome), destino, progresso);
    } catch (const ErroHttp &e) {
        erroTipo = QStringLiteral("ErroHttp");
        erroMensagem = e.mensagem();
    } catch (const ErroVelto &e) {
        erroTipo = QStringLiteral("ErroVelto");
        erroMensagem = e.mensagem();
    } catch (const std::exception &e) {
        erroTipo = QStringLiteral("Exception");
        erroMensagem = QString::fromLocal8Bit(e.what());
    }
    // Runs on success and on every caught error.
    disconnect(inicio);
    m_baixando = false;
    if (!erroTipo.isEmpty()) {
        mostraStatus(QStringLiteral("Download não concluído."));
        s.MSG_OK(QStringLiteral("Erro: ") + erroTipo + QStringLiteral(" | Mensagem: ") + erroMensagem + u'.', true);
        return;
    }
    mostraStatus(Concluido);
    s.MSG_OK(Concluido);
}

void TfrmExibirMensagem::btnMarcarComoLidaClick()
{
    if (m_baixando)
        return;
    // Without a message id nothing is recorded, but the dialog still accepts.
    if (idMensagem > 0) {
        TGeral &s = Sessao();
        TProcedimento sp(QStringLiteral("SPItbgMensagemLida"));
        // idMensagemLida is declared as an output parameter with no input value. The reading date
        // is the server's date, not the local clock.
        sp.param(QStringLiteral("idMensagemLida"), QMetaType::Int, QVariant(), TProcedimento::Saida);
        sp.param(QStringLiteral("idUsuario"), s.idUsuario);
        sp.param(QStringLiteral("idMensagem"), idMensagem);
        sp.param(QStringLiteral("dtLeitura"), s.DataServidor());
        sp.executa();
    }
    accept();
}

void TfrmExibirMensagem::done(int resultado)
{
    // Every way of closing, Esc and accept included, is ignored while a download runs.
    if (!m_baixando)
        TfrmSimples::done(resultado);
}

// Returns active messages whose circulation window contains today. Only dates are compared through
// the dialect, so a message ending today still shows. A message qualifies when addressed to one of
// the user's groups, to the user or to the user's branch, and it is dropped once read. DISTINCT
// removes the repeats when several recipient rows match. Results are ordered by creation date,
// then id.
QList<TMensagemDevida> MensagensDevidas()
{
    TGeral &s = Sessao();
    const TDialeto &d = DM()->dialeto();
    TConsulta q;
    q.add(QStringLiteral("SELECT DISTINCT M.idMensagem, M.dsTitulo, M.dtCadastro, M.nnTipoMensagem"))
        .add(QStringLiteral("FROM tbgMensagem M WITH (NOLOCK)"))
        .add(QStringLiteral("JOIN tbgDestinatarioMensagem DM WITH (NOLOCK) ON M.idMensagem = DM.idMensagem"))
        .add(QStringLiteral("WHERE %1 <= %2").arg(d.soData(QStringLiteral("M.dtInicioCirculacao")),
                                                   d.soData(QStringLiteral("GETDATE()"))))
        .add(QStringLiteral("  AND %1 >= %2").arg(d.soData(QStringLiteral("M.dtFimCirculacao")),
                                                   d.soData(QStringLiteral("GETDATE()"))))
        .add(QStringLiteral("  AND M.flAtiva = 1"))
        .add(QStringLiteral("  AND (DM.idGrupo IN (SELECT UG.idGrupo FROM segUsuarioGrupo UG WITH (NOLOCK)"))
        .add(QStringLiteral("                      WHERE UG.idPessoa = :idUsuario)"))
        .add(QStringLiteral("       OR DM.idUsuario = :idUsuario"))
        .add(QStringLiteral("       OR DM.idFilial = :idFilial)"))
        .add(QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM tbgMensagemLida ML WITH (NOLOCK)"))
        .add(QStringLiteral("                  WHERE ML.idUsuario = :idUsuario AND ML.idMensagem = M.idMensagem)"))
        .add(QStringLiteral("ORDER BY M.dtCadastro, M.idMensagem"))
        .bind(QStringLiteral("idUsuario"), s.idUsuario)
        .bind(QStringLiteral("idFilial"), s.idFilialUsuario);
    q.abre();
    QList<TMensagemDevida> lista;
    // The title is trimmed; the body is fetched later per message.
    while (q.proximo())
        lista.append({q.valor(QStringLiteral("idMensagem")).toInt(),
                      q.valor(QStringLiteral("dsTitulo")).toString().trimmed(),
                      q.valor(QStringLiteral("nnTipoMensagem")).toInt()});
    return lista;
}

void MostraMensagens()
{
    TGeral &s = Sessao();
    const QList<TMensagemDevida> devidas = MensagensDevidas();
    if (devidas.isEmpty())
        return;
    // One dialog serves every message, parented to the main window.
    TfrmExibirMensagem f(s.JanelaPrincipal.data());
    for (const TMensagemDevida &d : devidas) {
        // Checked before each message, so a session that is ending stops after the current dialog
        // closes.
        if (s.Encerrando)
            break;
        f.idMensagem = d.idMensagem;
        f.lblDsTitulo->setText(d.dsTitulo);
        f.redDsMensagem->clear();
        const QVariant corpo = s.Volte(QStringLiteral("select dsMensagem from tbgMensagem (noLock) where idMensagem = :id"),
                                       QStringLiteral("dsMensagem"), {{QStringLiteral("id"), d.idMensagem}});
        f.redDsMensagem->insertPlainText(corpo.toString());
        // Called after the text is set; an unknown type keeps the previous message's title colour.
        f.defineCorTitulo(TfrmExibirMensagem::CorDoTipo(d.nnTipoMensagem));
        // The result is ignored. Closing without marking moves on to the next message, and the
        // unmarked one is due again on a later call.
        f.exec();
    }
}
