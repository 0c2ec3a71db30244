#pragma once
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

// A stored procedure call: named, typed parameters in declaration order, input
// or output, executed on the one connection. Names are given without "@".
//
//   TProcedimento sp("SPIvltStatusAtividade");
//   sp.param("idStatusAtividade", QMetaType::Int, {}, TProcedimento::EntradaSaida);
//   sp.param("nmStatusAtividade", nome);
//   sp.executa();                       // @Retorno is always declared as output
//   int id = sp.valor("idStatusAtividade").toInt();
//   if (sp.retorno() == -1) ...         // a rejected write
class TProcedimento {
public:
    enum Direcao { Entrada, Saida, EntradaSaida };
    struct Parametro {
        QString nome;
        QMetaType::Type tipo;
        QVariant valor;
        Direcao direcao;
    };

    explicit TProcedimento(const QString &nome);

    // Declares a parameter (or changes its value when already declared); the
    // type is taken from the value.
    TProcedimento &param(const QString &nome, const QVariant &valor, Direcao direcao = Entrada);
    TProcedimento &param(const QString &nome, QMetaType::Type tipo, const QVariant &valor,
                         Direcao direcao = Entrada);

    // Raises ErroBanco with the server's message on a server error. A write the
    // server rejects is not an error: retorno() is then -1.
    void executa();
    // executa() for a write that must happen: a rejected write (-1) raises
    // ErroBanco with the reason ("Já existe um registro com estes dados em
    // atividades relacionadas."), or "O banco de dados recusou a gravação ..."
    // when the procedure gave none.
    void executaGravacao();

    QString nome() const { return m_nome; }
    // The name without "dbo." and ";1".
    QString nomeSimples() const;
    QVariant valor(const QString &nome) const;
    bool possui(const QString &nome) const;
    void defineValor(const QString &nome, const QVariant &valor); // used by the executors
    int retorno() const;
    // Why the last call was rejected, in Portuguese (TRecusa); empty when the
    // procedure answered -1 on its own.
    QString mensagemRejeicao() const { return m_mensagemRejeicao; }
    // A caller's message for the rejected call followed, after a blank line,
    // by the reason when there is one: "Tentativa de Excluir falhou!\n\nEste
    // registro está sendo usado por ...".
    QString textoRejeicao(const QString &mensagem) const;
    void defineMensagemRejeicao(const QString &m) { m_mensagemRejeicao = m; }
    const QList<Parametro> &parametros() const { return m_parametros; }

private:
    int indice(const QString &nome) const;
    QString m_nome;
    QList<Parametro> m_parametros;
    QString m_mensagemRejeicao;
};
