/*
 * Builds and maintains the first-steps guide. Faltas runs one count query per check and turns each
 * empty result into a line naming the register that fills it. Mostra keeps a single guide in a
 * guarded pointer, docked or as a tool window. Atualiza rebuilds the clickable lines from Faltas
 * each time and closes the guide when the list comes back empty. Both consult Aplicavel first, and
 * the constructor ties Atualiza to subwindow activation in the MDI area.
 */
#include "admin/primeirospassos.h"

#include "data/administracao.h"
#include "data/geral.h"
#include "ui/fabrica.h"

#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The one guide of the process; QPointer turns null by itself once the widget is destroyed, so the
// next Mostra creates a fresh guide.
QPointer<TfrmPrimeirosPassos> g_aberto;

// Reads column qt of the result as an int; every caller aliases its COUNT(*) as qt.
int conta(const QString &sql, const QVariantMap &valores = {})
{
    return Sessao().Volte(sql, QStringLiteral("qt"), 0, valores).toInt();
}

} // namespace

QList<TfrmPrimeirosPassos::TFalta> TfrmPrimeirosPassos::Faltas()
{
    QList<TFalta> faltas;
    // NOLOCK (SQL Server) reads without waiting on other sessions' locks, so rows still being
    // saved elsewhere may already count.
    if (conta(QStringLiteral("SELECT COUNT(*) AS qt FROM tbgDepartamento WITH (NOLOCK)")) == 0)
        faltas.append({QStringLiteral("Departamentos: nenhum departamento cadastrado. Os objetivos e os usuários "
                                      "ficam num departamento, e o responsável dele é quem o chefia."),
                       QStringLiteral("TfrmCadDepartamento")});
    // Counts users other than the logged-in one: zero means the session's user is alone in
    // segUsuario.
    if (conta(QStringLiteral("SELECT COUNT(*) AS qt FROM segUsuario WITH (NOLOCK) WHERE idPessoa <> :idUsuario"),
              {{QStringLiteral("idUsuario"), Sessao().idUsuario}})
        == 0)
        faltas.append({QStringLiteral("Usuários: só você está cadastrado. Cadastre as pessoas que vão usar o "
                                      "programa, com os grupos e as filiais de cada uma."),
                       QStringLiteral("TfrmCadUsuario")});
    // At most one protocol line appears, because subjects are checked only when at least one
    // destination exists.
    if (conta(QStringLiteral("SELECT COUNT(*) AS qt FROM proDestino WITH (NOLOCK)")) == 0)
        faltas.append({QStringLiteral("Destinos de Protocolo: nenhum destino cadastrado. Sem destino não é possível "
                                      "registrar um protocolo."),
                       QStringLiteral("TfrmCadDestino")});
    else if (conta(QStringLiteral("SELECT COUNT(*) AS qt FROM proAssuntoDestino WITH (NOLOCK)")) == 0)
        faltas.append({QStringLiteral("Assuntos de Protocolo: nenhum assunto cadastrado para os destinos."),
                       QStringLiteral("TfrmCadAssunto")});
    return faltas;
}

bool TfrmPrimeirosPassos::Aplicavel()
{
    const TGeral &s = Sessao();
    return s.Logado && s.idUsuario > 0 && Administracao::Propria() && s.Permitido(Administracao::cdAdministracao);
}

TfrmPrimeirosPassos *TfrmPrimeirosPassos::Aberto()
{
    return g_aberto.data();
}

void TfrmPrimeirosPassos::Mostra()
{
    // This is also the path that closes a guide left open once the user no longer qualifies or the
    // last gap is filled.
    if (!Aplicavel() || Faltas().isEmpty()) {
        if (g_aberto)
            g_aberto->Fecha();
        return;
    }
    if (!g_aberto) {
        QWidget *principal = Sessao().JanelaPrincipal.data();
        // Only a QMainWindow can host a dock; otherwise the guide becomes a tool window under
        // whatever the main-window pointer holds.
        if (auto *janela = qobject_cast<QMainWindow *>(principal)) {
            // Docked, it stays in sight beside the registers and never hides
            // behind the main window.
            auto *doca = new QDockWidget(QStringLiteral("Primeiros passos"), janela);
            doca->setObjectName(QStringLiteral("dckPrimeirosPassos"));
            // Deleting the dock on close also deletes the guide inside it, which clears g_aberto.
            doca->setAttribute(Qt::WA_DeleteOnClose);
            doca->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
            g_aberto = new TfrmPrimeirosPassos(doca);
            doca->setWidget(g_aberto);
            janela->addDockWidget(Qt::RightDockWidgetArea, doca);
        } else {
            g_aberto = new TfrmPrimeirosPassos(principal);
            // Qt::Tool keeps it a small window above its parent, and WA_DeleteOnClose makes
            // closing it destroy it so g_aberto resets.
            g_aberto->setWindowFlags(Qt::Tool);
            g_aberto->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    // Rebuilds the lines whether the guide is new or already open; Atualiza may also close it,
    // hence the check that follows.
    g_aberto->Atualiza();
    if (!g_aberto)
        return;
    if (auto *doca = qobject_cast<QDockWidget *>(g_aberto->parentWidget()))
        doca->show();
    g_aberto->show();
}

void TfrmPrimeirosPassos::Fecha()
{
    // Closing the dock rather than the child removes the side panel too, instead of leaving an
    // empty dock behind.
    if (auto *doca = qobject_cast<QDockWidget *>(parentWidget()))
        doca->close();
    else
        close();
}

TfrmPrimeirosPassos::TfrmPrimeirosPassos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrimeirosPassos"));
    setWindowTitle(QStringLiteral("Primeiros passos"));
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Para começar a trabalhar, ainda falta cadastrar:"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    m_linhas = new QVBoxLayout;
    raiz->addLayout(m_linhas);
    auto *nota = new QLabel(QStringLiteral("Clique numa linha para abrir o cadastro. Este guia some quando tudo "
                                           "estiver cadastrado; está também no menu Administração."),
                            this);
    nota->setWordWrap(true);
    raiz->addWidget(nota);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botoes->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fechar"));
    connect(botoes, &QDialogButtonBox::rejected, this, &TfrmPrimeirosPassos::Fecha);
    raiz->addStretch();
    raiz->addWidget(botoes);
    setMinimumWidth(300);
    setMaximumWidth(420);
    // Whatever the user does in the main frame may have filled a gap.
    if (QMdiArea *area = Sessao().AreaMdi)
        connect(area, &QMdiArea::subWindowActivated, this, [this] { Atualiza(); });
}

void TfrmPrimeirosPassos::Atualiza()
{
    // Without a current session, or once the user no longer qualifies, the existing lines are left
    // untouched.
    if (!SessaoAtual() || !Aplicavel())
        return;
    const QList<TFalta> faltas = Faltas();
    if (faltas.isEmpty()) {
        Fecha();
        return;
    }
    // Deleting each button also deletes its label and inner layout, which are its children; a
    // spacer item yields a null widget, and deleting null does nothing.
    while (QLayoutItem *item = m_linhas->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const TFalta &falta : faltas) {
        auto *b = new QPushButton(falta.texto, this);
        b->setObjectName(QStringLiteral("btn") + falta.janela);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px;"));
        b->setToolTip(QStringLiteral("Abre o cadastro"));
        // Long lines wrap: a push button does not, so the text goes into a label.
        auto *rotulo = new QLabel(QStringLiteral("• ") + falta.texto, b);
        rotulo->setWordWrap(true);
        rotulo->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *caixa = new QVBoxLayout(b);
        caixa->setContentsMargins(6, 4, 6, 4);
        caixa->addWidget(rotulo);
        // The button's own text is cleared so that only the wrapping label shows it, while the
        // accessible name keeps the text available.
        b->setText(QString());
        b->setAccessibleName(falta.texto);
        // The 8 matches the layout's top and bottom margins of 4 each, so the wrapped text fits.
        b->setMinimumHeight(rotulo->sizeHint().height() + 8);
        const QString janela = falta.janela;
        // The window name is copied into the lambda, so each button opens its own register.
        connect(b, &QPushButton::clicked, this, [janela] { RegistroJanelas::abreOuAvisa(janela); });
        m_linhas->addWidget(b);
    }
}
