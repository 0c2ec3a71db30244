#include "ui/servicosreais.h"

#include "data/geral.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <cstdlib>

namespace {
QWidget *dono()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return SessaoAtual() ? SessaoAtual()->JanelaPrincipal.data() : nullptr;
}

// Qt's own file dialog, never the desktop's: it speaks the program's language
// through the Qt translations loaded at start-up (ConfiguraIdioma) and looks
// the same on every machine.
constexpr QFileDialog::Options DialogoQt = QFileDialog::DontUseNativeDialog;

QString titulo()
{
    return SessaoAtual() && !SessaoAtual()->nmSistema.isEmpty() ? SessaoAtual()->nmSistema
                                                                : QApplication::applicationName();
}
} // namespace

int TServicosReais::caixaMensagem(const QString &texto, Icone icone, bool simNao)
{
    QMessageBox box(dono());
    box.setWindowTitle(titulo());
    box.setText(texto);
    switch (icone) {
    case Icone::Erro:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icone::Pergunta:
        box.setIcon(QMessageBox::Question);
        break;
    case Icone::Aviso:
        box.setIcon(QMessageBox::Warning);
        break;
    default:
        box.setIcon(QMessageBox::Information);
    }
    if (simNao) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        box.setButtonText(QMessageBox::Yes, QStringLiteral("&Sim"));
        box.setButtonText(QMessageBox::No, QStringLiteral("&Não"));
        return box.exec() == QMessageBox::Yes ? mrYes : mrNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return mrOk;
}

QString TServicosReais::abrirArquivo(const QString &tit, const QString &pasta, const QString &filtro)
{
    return QFileDialog::getOpenFileName(dono(), tit, pasta, filtro, nullptr, DialogoQt);
}

QStringList TServicosReais::abrirArquivos(const QString &tit, const QString &pasta, const QString &filtro)
{
    return QFileDialog::getOpenFileNames(dono(), tit, pasta, filtro, nullptr, DialogoQt);
}

QString TServicosReais::salvarArquivo(const QString &tit, const QString &nomeSugerido, const QString &filtro)
{
    return QFileDialog::getSaveFileName(dono(), tit, nomeSugerido, filtro, nullptr, DialogoQt);
}

QString TServicosReais::escolherPasta(const QString &tit, const QString &raiz)
{
    return QFileDialog::getExistingDirectory(dono(), tit, raiz, QFileDialog::ShowDirsOnly | DialogoQt);
}

bool TServicosReais::iniciarProcesso(const QString &programa, const QStringList &argumentos,
                                     const QProcessEnvironment &ambiente)
{
    QProcess p;
    p.setProgram(programa);
    p.setArguments(argumentos);
    p.setProcessEnvironment(ambiente);
    return p.startDetached();
}

// A local file opens only when the desktop names a program for its type:
// xdg-open (behind QDesktopServices on X11/Wayland) starts even when nothing
// is associated and then fails where nobody sees it, so the caller could not
// tell the user where the file is.
bool TServicosReais::abrirEndereco(const QString &endereco)
{
    const QUrl url = QUrl::fromUserInput(endereco);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (url.isLocalFile()) {
        const QString tipo = QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name();
        QProcess consulta;
        consulta.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), tipo});
        if (!consulta.waitForFinished(5000) || consulta.exitStatus() != QProcess::NormalExit
            || consulta.readAllStandardOutput().trimmed().isEmpty()) {
            consulta.kill();
            return false;
        }
    }
#endif
    return QDesktopServices::openUrl(url);
}

void TServicosReais::encerrarPrograma(int codigo)
{
    // One way out: the main window's close question is skipped while
    // Encerrando is set; every window closes; every event loop (a modal box's
    // included) is left. Before the loop has started, main() sees Encerrando
    // and returns without entering it.
    if (TGeral *s = SessaoAtual()) {
        s->Encerrando = true;
        s->CodigoSaida = codigo;
    }
    if (!QCoreApplication::instance())
        std::exit(codigo);
    QApplication::closeAllWindows();
    QCoreApplication::exit(codigo);
}
