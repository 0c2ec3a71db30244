/*
 * Gives the session its product identity, installs its services and then lets TGeral read the
 * build and the configuration. It also shows and closes the full-screen loading window. At most
 * one loading window is kept: each new message closes the previous one first, and the destructor
 * closes any still open.
 */
#include "app/local.h"

#include "ui/carregando.h"
#include "ui/servicosreais.h"

#include <QApplication>
#include <QScreen>

TLocal::TLocal(std::unique_ptr<IServicos> servicos)
{
    // Identity first; TGeral's part then reads the build and the configuration.
    Sistema = QStringLiteral("VELTO");
    nmSistema = QStringLiteral("Velto");
    dsSistema = QStringLiteral("Planejamento estratégico e acompanhamento da execução");
    CorSistema = QColor(105, 50, 127);
    CorFontesLogin = Qt::black;
    Copyright = QStringLiteral("Copyright © 2014-%1 Grupo Duror Marvessa. Todos os direitos reservados.")
                    .arg(QDate::currentDate().year());
    NomeDaPastaTemporaria = QStringLiteral("Velto");
    // With no services handed in, the real ones are installed.
    defineServicos(servicos ? std::move(servicos) : std::make_unique<TServicosReais>());
    InicializaGeral();
}

TLocal::~TLocal()
{
    CarregandoFechar();
}

void TLocal::MSG_Carregando(const QString &texto)
{
    CarregandoFechar();
    auto *f = new TfrmCarregando(texto, JanelaPrincipal.data());
    // Covers the primary screen's available area; with no screen the window keeps its default
    // geometry.
    if (QScreen *tela = QGuiApplication::primaryScreen())
        f->setGeometry(tela->availableGeometry());
    LCarregando = f;
    f->show();
    f->raise();
    f->repaint();
    // Pending events run, user input excluded, so the window paints before the caller's long work
    // goes on.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TLocal::CarregandoFechar()
{
    if (LCarregando) {
        LCarregando->close();
        LCarregando = nullptr;
    }
}
