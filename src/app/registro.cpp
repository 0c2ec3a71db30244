#include "app/boasvindas.h"
#include "app/ganchos.h"
#include "app/mensagens.h"
#include "app/sobre.h"
#include "app/versoes.h"
#include "ui/fabrica.h"

// Each feature adds its line here when it lands.
void RegistraModulos()
{
    Ganchos().verificaAtualizacao = [] { return Versoes::VerificaAtualizacao(); };
    Ganchos().instalaVersao = [](int indice) { Versoes::InstalaVersao(indice); };
    Ganchos().sobre = [] { TfrmSobre::Mostra(); };
    Ganchos().novidades = [] { TfrmBoasVindas::Mostra(); };
    Ganchos().mensagens = [] { MostraMensagens(); };
}
