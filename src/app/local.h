#pragma once
#include "data/geral.h"

#include <QPointer>

class TfrmCarregando;

// The product's session object: its identity over the shared TGeral.
class TLocal : public TGeral {
public:
    // Installs the real services unless `servicos` is given (tests).
    explicit TLocal(std::unique_ptr<IServicos> servicos = nullptr);
    ~TLocal() override;

    void MSG_Carregando(const QString &texto) override;
    void CarregandoFechar() override;

    QPointer<TfrmCarregando> LCarregando;
};
