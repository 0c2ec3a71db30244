#include "app/aplicacao.h"

#include "data/erros.h"
#include "data/geral.h"
#include "ui/servicosreais.h"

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
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    const QString texto = QStringLiteral("ACONTECEU UM ERRO: ") + u'\n' + mensagem;
    if (TGeral *s = SessaoAtual()) {
        s->CarregandoFechar();
        s->MSG_OK(texto, true);
        return;
    }
    TServicosReais().caixaMensagem(texto, IServicos::Icone::Erro, false);
}
