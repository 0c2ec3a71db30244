#include "app/aplicacao.h"

#include "data/erros.h"
#include "ui/simples.h"

TAplicacao::TAplicacao(int &argc, char **argv) : QApplication(argc, argv) {}

bool TAplicacao::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &erro) {
        AppException(erro);
    } catch (...) {
        AppException(QStringLiteral("Erro desconhecido."));
    }
    return false;
}

QString TAplicacao::MensagemDe(const std::exception &erro)
{
    if (const auto *v = dynamic_cast<const ErroVelto *>(&erro))
        return v->mensagem();
    return QString::fromUtf8(erro.what());
}

void TAplicacao::AppException(const std::exception &erro)
{
    AppException(MensagemDe(erro));
}

void TAplicacao::AppException(const QString &mensagem)
{
    TfrmSimples::mostraErroInesperado(mensagem);
}
