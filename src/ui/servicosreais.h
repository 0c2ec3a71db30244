/*
 * Declares the IServicos implementation behind the running program: message boxes owned by the
 * active modal or main window, Qt's own file dialogs, detached processes, opening addresses (on
 * Unix desktops a local file only when a default program exists), and the single program-end path.
 */
#pragma once
#include "data/servicos.h"

// The real dialogs, processes and program end used by the running program.
class TServicosReais : public IServicos {
public:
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
