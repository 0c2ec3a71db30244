#include "ui/servicosreais.h"

#include "data/geral.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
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
    return QFileDialog::getOpenFileName(dono(), tit, pasta, filtro);
}

QStringList TServicosReais::abrirArquivos(const QString &tit, const QString &pasta, const QString &filtro)
{
    return QFileDialog::getOpenFileNames(dono(), tit, pasta, filtro);
}

QString TServicosReais::salvarArquivo(const QString &tit, const QString &nomeSugerido, const QString &filtro)
{
    return QFileDialog::getSaveFileName(dono(), tit, nomeSugerido, filtro);
}

QString TServicosReais::escolherPasta(const QString &tit, const QString &raiz)
{
    return QFileDialog::getExistingDirectory(dono(), tit, raiz, QFileDialog::ShowDirsOnly);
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

bool TServicosReais::abrirEndereco(const QString &endereco)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(endereco));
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
