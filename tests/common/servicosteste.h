#pragma once
#include "data/servicos.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

// A scripted double of the program's services: records every text shown and
// answers as the test says.
class TServicosTeste : public IServicos {
public:
    struct Mensagem {
        QString texto;
        Icone icone;
        bool simNao;
    };
    struct Processo {
        QString programa;
        QStringList argumentos;
        QProcessEnvironment ambiente;
    };

    // Answers for questions (mrYes/mrNo), in order; when empty, `respostaPadrao`.
    QQueue<int> respostas;
    int respostaPadrao = mrYes;
    // Called while a message box would be open (for tests that act meanwhile).
    std::function<void(const Mensagem &)> aoMostrar;

    QQueue<QString> arquivosAbrir, arquivosSalvar, pastas;
    // Answers of the several-files dialog; when empty, one file of arquivosAbrir.
    QQueue<QStringList> listasAbrir;
    bool processoInicia = true;
    bool enderecoAbre = true;

    QList<Mensagem> mensagens;
    QList<Processo> processos;
    QStringList enderecos;
    QList<int> encerramentos;

    QStringList textos() const;
    QString ultimaMensagem() const { return mensagens.isEmpty() ? QString() : mensagens.last().texto; }
    void limpa();

    int caixaMensagem(const QString &texto, Icone icone, bool simNao) override;
    QString abrirArquivo(const QString &titulo, const QString &pasta, const QString &filtro) override;
    QStringList abrirArquivos(const QString &titulo, const QString &pasta, const QString &filtro) override;
    QString salvarArquivo(const QString &titulo, const QString &nomeSugerido, const QString &filtro) override;
    QString escolherPasta(const QString &titulo, const QString &raiz) override;
    bool iniciarProcesso(const QString &programa, const QStringList &argumentos,
                         const QProcessEnvironment &ambiente) override;
    bool abrirEndereco(const QString &endereco) override;
    void encerrarPrograma(int codigo) override;
};
