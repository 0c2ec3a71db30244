/*
 * Implements the scripted services: each call is recorded in a public list and answered from a
 * queue or flag the test set beforehand, so windows run without real dialogs, processes or exits.
 */
#include "servicosteste.h"

#include "data/geral.h"

QStringList TServicosTeste::textos() const
{
    QStringList l;
    for (const auto &m : mensagens)
        l << m.texto;
    return l;
}

void TServicosTeste::limpa()
{
    mensagens.clear();
    processos.clear();
    enderecos.clear();
    encerramentos.clear();
    // The file, folder and several-files queues and the two flags survive this clear.
    respostas.clear();
}

int TServicosTeste::caixaMensagem(const QString &texto, Icone icone, bool simNao)
{
    mensagens.append({texto, icone, simNao});
    // The message is appended first, so aoMostrar already finds it in mensagens.
    if (aoMostrar)
        aoMostrar(mensagens.last());
    // A plain message consumes no queued answer.
    if (!simNao)
        return mrOk;
    return respostas.isEmpty() ? respostaPadrao : respostas.dequeue();
}

QString TServicosTeste::abrirArquivo(const QString &, const QString &, const QString &)
{
    return arquivosAbrir.isEmpty() ? QString() : arquivosAbrir.dequeue();
}

QStringList TServicosTeste::abrirArquivos(const QString &titulo, const QString &pasta, const QString &filtro)
{
    // Without a scripted list, the base class answers.
    return listasAbrir.isEmpty() ? IServicos::abrirArquivos(titulo, pasta, filtro) : listasAbrir.dequeue();
}

QString TServicosTeste::salvarArquivo(const QString &, const QString &, const QString &)
{
    return arquivosSalvar.isEmpty() ? QString() : arquivosSalvar.dequeue();
}

QString TServicosTeste::escolherPasta(const QString &, const QString &)
{
    return pastas.isEmpty() ? QString() : pastas.dequeue();
}

bool TServicosTeste::iniciarProcesso(const QString &programa, const QStringList &argumentos,
                                     const QProcessEnvironment &ambiente)
{
    processos.append({programa, argumentos, ambiente});
    return processoInicia;
}

bool TServicosTeste::abrirEndereco(const QString &endereco)
{
    enderecos.append(endereco);
    return enderecoAbre;
}

void TServicosTeste::encerrarPrograma(int codigo)
{
    encerramentos.append(codigo);
    // Nothing ends here: the session is only marked, for the test to check its flag and exit code.
    if (TGeral *s = SessaoAtual()) {
        s->Encerrando = true;
        s->CodigoSaida = codigo;
    }
}
