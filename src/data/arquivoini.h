#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// An INI file that belongs to the user (Config.ini, Instalacao.ini), read and
// edited in place. Whatever the program does not change stays as the file has
// it: the order of the sections and keys, comment lines (";" or "#"), blank
// lines and lines it does not understand, each line's end (CRLF or LF), and the
// encoding: UTF-8 (with its BOM when it had one), or Windows-1252 when the bytes
// are not valid UTF-8 (files written by the Windows tools). A changed value is
// rewritten in its own line; a new key goes after the last key of its section,
// a new section at the end. The file is written only when a value really
// changed, and never when it could not be read.
//
// Section and key names compare without regard to case, as on Windows.
// Values are taken as written ("host\instancia,1433" keeps its backslash),
// trimmed. A value QSettings wrote in earlier versions (quoted, "\\" and "\""
// escapes, "@@", "@Variant(...)") reads back as QSettings read it; `leValor`
// tells the two apart.
//
//   TArquivoIni &ini = *Sessao().Ini;
//   const QString pasta = ini.valor("Ovrin", "CaminhoSalvarTextoSQL");
//   if (ini.defineValor("Velto", "MensagemUltimaVersao", versao)) ini.grava();
class TArquivoIni {
public:
    enum class Estado {
        Ok,         // read; a missing file reads as an empty one
        Ilegivel,   // it exists but cannot be read (a folder, no permission)
        NaoEhTexto, // control bytes (a binary file), or text without any section or key
    };
    enum class Codificacao { Utf8, Utf8ComBom, Windows1252 };

    // Reads the file at once (see estado()).
    explicit TArquivoIni(const QString &caminho);

    // Reads the file again. Changes not yet written are applied again on top
    // of what it holds now.
    Estado carrega();
    Estado estado() const { return m_estado; }
    bool lido() const { return m_estado == Estado::Ok; }
    const QString &caminho() const { return m_caminho; }
    Codificacao codificacao() const { return m_codificacao; }
    // Why the last read or write failed, in words for the user ("é uma pasta").
    const QString &erro() const { return m_erro; }

    // Section names in file order, each once, as first written.
    QStringList secoes() const;
    QStringList chaves(const QString &secao) const;
    bool contem(const QString &secao, const QString &chave) const;
    QString valor(const QString &secao, const QString &chave, const QString &padrao = {}) const;
    // Sets a value; returns false, leaving nothing to write, when it already
    // has that value.
    bool defineValor(const QString &secao, const QString &chave, const QString &valor);
    // Removes a key; false when there was none.
    bool remove(const QString &secao, const QString &chave);
    // Changes not yet written.
    bool alterado() const { return !m_pendentes.isEmpty(); }
    // Writes the changes, if any: under the file's lock it reads the file
    // again (another program may have changed it meanwhile), applies the
    // changes on top and replaces the file in one step (QSaveFile). False, with
    // erro(), when the file cannot be read or written; the file is then left
    // as it was and the changes stay pending.
    bool grava();

    // The value a raw value text (after "=", trimmed) stands for, and the text
    // to write for a value so that it reads back the same.
    static QString leValor(const QString &bruto);
    static QString escreveValor(const QString &valor);

private:
    struct Linha {
        QString texto;
        QString fim; // "\r\n", "\n", or empty for a last line without an end
    };
    struct Alteracao {
        QString secao, chave;
        std::optional<QString> valor; // none: remove the key
    };

    bool aplica(const Alteracao &a);
    int linhaDaChave(const QString &secao, const QString &chave) const;
    void insere(int posicao, const QString &texto);
    QString fimDeLinha() const;
    QByteArray bytes();

    QString m_caminho;
    Estado m_estado = Estado::Ok;
    Codificacao m_codificacao = Codificacao::Utf8;
    QString m_erro;
    QByteArray m_lidos; // the file's bytes as last read or written
    QList<Linha> m_linhas;
    QList<Alteracao> m_pendentes;
};
