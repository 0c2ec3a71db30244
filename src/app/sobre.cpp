#include "app/sobre.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/geral.h"
#include "ui/permissoes.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Sizes are given in pixels, not points. The SansSerif hint lets Qt choose another sans-serif face
// where Calibri is absent.
QFont calibri(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Calibri"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// The application icon; a drawn mark in the product colour when there is none.
QPixmap iconeDoPrograma(int lado)
{
    const QIcon icone = QApplication::windowIcon();
    if (!icone.isNull())
        return icone.pixmap(lado, lado);
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter pt(&p);
    pt.setRenderHint(QPainter::Antialiasing);
    pt.setPen(Qt::NoPen);
    // When CorSistema is not a valid colour, a fixed purple is used.
    pt.setBrush(Sessao().CorSistema.isValid() ? Sessao().CorSistema : QColor(105, 50, 127));
    // The square is inset 2 px on each side, and its corners are rounded by a sixth of the side.
    // For lado 64 this gives a 60×60 square at (2,2) with a radius of about 10.7, and a bold
    // letter 39 px high.
    pt.drawRoundedRect(QRectF(2, 2, lado - 4, lado - 4), lado / 6.0, lado / 6.0);
    pt.setPen(Qt::white);
    QFont f = calibri(int(lado * 0.62), true);
    pt.setFont(f);
    // Only the first character of nmSistema is drawn, in upper case; an empty name draws no
    // letter.
    pt.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, Sessao().nmSistema.left(1).toUpper());
    return p;
}

// Menu items in menu order: each entry, then the entries below it.
void itensDeMenu(const QList<QAction *> &acoes, QList<QAction *> &saida)
{
    // Depth first: an entry that opens a submenu is listed before its own items. For example, a
    // top entry, then all of its items, then the next top entry.
    for (QAction *a : acoes) {
        saida.append(a);
        if (QMenu *m = a->menu())
            itensDeMenu(m->actions(), saida);
    }
}

} // namespace

TfrmSobre::TfrmSobre(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o Programa"));
    // The window stays on top, has a fixed size and has no context-help button.
    setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
                   & ~Qt::WindowContextHelpButtonHint);
    setFont(calibri(13));
    setFixedSize(654, 423);

    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setFixedSize(72, 72);
    img1->setAlignment(Qt::AlignCenter);

    lblPrograma = new QLabel(this);
    lblPrograma->setObjectName(QStringLiteral("lblPrograma"));
    lblPrograma->setFont(calibri(24, true));
    lblDsSistema = new QLabel(this);
    lblDsSistema->setObjectName(QStringLiteral("lblDsSistema"));
    lblVersao = new QLabel(this);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    lblCopyright = new QLabel(this);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright->setWordWrap(true);

    auto *lblHistorico = new QLabel(QStringLiteral("Histórico das versões:"), this);
    lblHistorico->setObjectName(QStringLiteral("lblHistorico"));
    redVersoes = new QTextEdit(this);
    redVersoes->setObjectName(QStringLiteral("redVersoes"));
    redVersoes->setReadOnly(true);
    redVersoes->setAcceptRichText(true);
    redVersoes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    btnOK->setMinimumWidth(90);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(lblPrograma);
    textos->addWidget(lblDsSistema);
    textos->addSpacing(6);
    textos->addWidget(lblVersao);
    textos->addWidget(lblCopyright);
    auto *topo = new QHBoxLayout;
    topo->setSpacing(14);
    topo->addWidget(img1, 0, Qt::AlignTop);
    topo->addLayout(textos, 1);

    auto *base = new QHBoxLayout;
    base->addStretch(1);
    base->addWidget(btnOK);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 14, 16, 12);
    l->addLayout(topo);
    l->addSpacing(8);
    l->addWidget(lblHistorico);
    // The history box takes all the height left over by the other rows.
    l->addWidget(redVersoes, 1);
    l->addLayout(base);

    // Every key typed anywhere in the window feeds the hidden word.
    installEventFilter(this);
    // Only widgets that are children at this point get the filter; widgets created later are not
    // watched.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void TfrmSobre::Mostra()
{
    // The dialog lives on the stack and runs modally; it is parented to the main window when that
    // pointer is set.
    TfrmSobre f(Sessao().JanelaPrincipal.data());
    f.exec();
}

void TfrmSobre::FormShow()
{
    TGeral &s = Sessao();
    lblPrograma->setText(s.nmSistema);
    QPalette p = lblPrograma->palette();
    p.setColor(QPalette::WindowText, s.CorSistema);
    lblPrograma->setPalette(p);
    lblDsSistema->setText(s.dsSistema);
    lblVersao->setText(QStringLiteral("Versão: ") + s.Versao);
    lblCopyright->setText(s.Copyright);
    img1->setPixmap(iconeDoPrograma(64));
    // Clearing Lista here makes the hidden word count from each showing of the window.
    Lista.clear();
    CarregaVersoes();
    btnOK->setFocus();
}

void TfrmSobre::CarregaVersoes()
{
    const TDialeto &d = DM()->dialeto();
    TConsulta q;
    q.add(QStringLiteral("SELECT %1 AS nnVersao, V.dsVersao")
              .arg(d.concat({QStringLiteral("CAST(V.nnVersao1 AS VARCHAR(2))"), QStringLiteral("'.'"),
                             QStringLiteral("CAST(V.nnVersao2 AS VARCHAR(2))"), QStringLiteral("'.'"),
                             QStringLiteral("CAST(V.nnVersao3 AS VARCHAR(2))"), QStringLiteral("'.'"),
                             QStringLiteral("CAST(V.nnVersao4 AS VARCHAR(2))")})))
        .add(QStringLiteral("FROM segVersaoSistema V WITH (NOLOCK)"))
        .add(QStringLiteral("JOIN segSistema S WITH (NOLOCK) ON S.idSistema = V.idSistema"))
        .add(QStringLiteral("WHERE V.flAtiva = 1 AND S.nmSistema = :nmSistema"))
        .add(QStringLiteral("ORDER BY V.nnVersao1 DESC, V.nnVersao2 DESC, V.nnVersao3 DESC, V.nnVersao4 DESC"))
        .bind(QStringLiteral("nmSistema"), Sessao().nmSistema);
    q.abre();

    redVersoes->clear();
    QTextCursor c(redVersoes->document());
    QTextCharFormat titulo;
    titulo.setFontWeight(QFont::Bold);
    titulo.setFontPointSize(11);
    QTextCharFormat corpo;
    corpo.setFontWeight(QFont::Normal);
    corpo.setFontPointSize(10);
    bool primeira = true;
    while (q.proximo()) {
        // No empty block is inserted before the first release.
        if (!primeira)
            c.insertBlock();
        primeira = false;
        c.insertText(QStringLiteral("Versão ") + q.valor(QStringLiteral("nnVersao")).toString().trimmed(), titulo);
        c.insertBlock();
        // The cursor's format is switched to the body format so the blocks inserted after the bold
        // title start from it.
        c.setCharFormat(corpo);
        c.insertText(q.valor(QStringLiteral("dsVersao")).toString(), corpo);
        c.insertBlock();
        // A block holding a single space separates one release from the next.
        c.insertText(QStringLiteral(" "), corpo);
    }
    // After filling, the view is put back at the top of the history.
    redVersoes->moveCursor(QTextCursor::Start);
    redVersoes->verticalScrollBar()->setValue(0);
}

bool TfrmSobre::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // A key a widget does not use travels up to its parents as the same
        // event: count it only where it was first delivered.
        auto *w = qobject_cast<QWidget *>(objeto);
        // A key a read-only child ignores reaches the dialog as the same QEvent object. The same
        // pointer and key code, seen on an ancestor of the first target, mark it as the propagated
        // copy.
        const bool subindo = evento == m_ultimaTecla && k->key() == m_ultimaTeclaCodigo && w && m_primeiroAlvo
            && w != m_primeiroAlvo && w->isAncestorOf(m_primeiroAlvo);
        if (!subindo) {
            m_ultimaTecla = evento;
            m_ultimaTeclaCodigo = k->key();
            m_primeiroAlvo = w;
            // Only presses that produce text count, and auto-repeat is ignored, so holding a key
            // adds one character.
            if (!k->text().isEmpty() && !k->isAutoRepeat())
                FormKeyPress(k->text());
        }
    }
    // The event is always passed on, so the filter never consumes keys.
    return TfrmSimples::eventFilter(objeto, evento);
}

void TfrmSobre::FormKeyPress(const QString &texto)
{
    for (QChar ch : texto) {
        // Control characters such as the one Enter produces are skipped, not added to Lista.
        if (ch.category() == QChar::Other_Control)
            continue;
        Lista += ch;
        // The match is exact and case-sensitive on everything typed since the window was shown. It
        // fires only when q, j, x are the first three characters. Any other first character, or a
        // fourth one, keeps Lista from ever matching again until the next showing.
        if (Lista == QStringLiteral("qjx"))
            SalvaListaDeTags();
    }
}

QStringList TfrmSobre::ListaDeTags(QWidget *janela)
{
    QStringList linhas{QStringLiteral("LISTA DE TAGS DA JANELA PRINCIPAL"), QString()};
    // With no window, the result is just the heading and the blank line.
    if (!janela)
        return linhas;
    QList<QAction *> itens;
    // Only the first QMenuBar found among the window's descendants is read.
    if (QMenuBar *barra = janela->findChild<QMenuBar *>())
        itensDeMenu(barra->actions(), itens);
    for (QAction *a : std::as_const(itens)) {
        // A separator's caption is "-".
        const QString legenda = a->isSeparator() ? QStringLiteral("-") : a->text();
        // Each line is the caption, " - ", a tab and the number from OperacaoDe.
        linhas << legenda + QStringLiteral(" - \t") + QString::number(OperacaoDe(a));
    }
    return linhas;
}

bool TfrmSobre::GravaLinhas(const QString &arquivo, const QStringList &linhas)
{
    // When windows-1252 cannot be provided, Latin-1 is used instead.
    QStringEncoder codificador("windows-1252");
    if (!codificador.isValid())
        codificador = QStringEncoder(QStringConverter::Latin1);
    QString texto;
    for (const QString &l : linhas)
        texto += l + QStringLiteral("\r\n");
    const QByteArray bytes = codificador.encode(texto);
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Success requires all bytes to be written by a single write call; an existing file was
    // already truncated by then.
    return f.write(bytes) == bytes.size();
}

void TfrmSobre::SalvaListaDeTags()
{
    TGeral &s = Sessao();
    const QStringList linhas = ListaDeTags(s.JanelaPrincipal.data());
    QString arquivo = s.servicos().salvarArquivo(QStringLiteral("Salvar Arquivo de Tags"), QString(),
                                                 QStringLiteral("Arquivo de Texto (*.TXT *.txt)"));
    // An empty name means the user cancelled, and nothing is written.
    if (arquivo.isEmpty())
        return;
    // A name with no suffix gets ".TXT", so "tags" becomes "tags.TXT"; "tags.csv" is kept as it
    // is.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".TXT");
    if (!GravaLinhas(arquivo, linhas))
        s.MSG_OK(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + u'.', true);
}
