#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

// Reads the members of a zip file (an .xlsx is one): stored and deflated
// members, by the central directory. Tests use it to look inside the files
// the program writes.
class TLeitorZip {
public:
    explicit TLeitorZip(const QString &arquivo);
    bool valido() const { return m_valido; }
    QStringList nomes() const { return m_membros.keys(); }
    // The member's bytes (empty when missing or unreadable).
    QByteArray membro(const QString &nome) const;

private:
    struct Membro {
        quint16 metodo = 0;
        quint32 compactado = 0, tamanho = 0, local = 0;
    };
    QByteArray m_dados;
    QMap<QString, Membro> m_membros;
    bool m_valido = false;
};
