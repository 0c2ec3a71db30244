#pragma once
#include "ui/cadsp.h"

#include <algorithm>
#include <functional>

// A register whose SPI, SPU and SPD address the row by one whole-number key
// and whose SPI and SPU take the same data parameters. It fills four of the
// nine hooks from that key, so the register writes its data parameters once:
//
//   SetInsert   PreencheParametros(*SPI)
//   SetUpdate   the key = ChaveID, then PreencheParametros(*SPU)
//   SetDelete   the key = ChaveID
//   SetKey      ChaveID = the key SPI returns
//
//   class TfrmCadX : public TCadPorChave<TfrmCad_SP> { ... };   // or <TfrmCad_SPMestreDetalhe>
//   TfrmCadX::TfrmCadX(QWidget *parent) : TCadPorChave(parent)
//   {
//       DefineProcedimentos("vltX");
//       DefineChave("idX", TProcedimento::EntradaSaida,
//                   [](TProcedimento &sp) { sp.param("nmX", QMetaType::QString, QVariant()); });
//   }
//   void TfrmCadX::PreencheParametros(TProcedimento &sp) { sp.param("nmX", QMetaType::QString, edtNmX->text()); }
template<class Base>
class TCadPorChave : public Base {
public:
    using Base::Base;

protected:
    // After DefineProcedimentos: the key on SPI (with `direcaoSPI`, Saida or
    // EntradaSaida as the procedure has it), then the data parameters of
    // `declaraDados`; on SPU the key and the same data; on SPD the key alone.
    void DefineChave(const QString &chave, TProcedimento::Direcao direcaoSPI,
                     const std::function<void(TProcedimento &)> &declaraDados)
    {
        m_chave = chave;
        this->SPI->param(chave, QMetaType::Int, QVariant(), direcaoSPI);
        declaraDados(*this->SPI);
        this->SPU->param(chave, QMetaType::Int, QVariant());
        declaraDados(*this->SPU);
        this->SPD->param(chave, QMetaType::Int, QVariant());
    }

    // The data parameters of SPI and SPU from the controls.
    virtual void PreencheParametros(TProcedimento &sp) = 0;

    void SetInsert() override { PreencheParametros(*this->SPI); }
    void SetUpdate() override
    {
        this->SPU->param(m_chave, QMetaType::Int, this->ChaveID);
        PreencheParametros(*this->SPU);
    }
    void SetDelete() override { this->SPD->param(m_chave, QMetaType::Int, this->ChaveID); }
    // An update procedure declared with its key alone (its data parameters
    // typed by the values given) learns its columns from the controls.
    void DeclaraParametros() override
    {
        const auto &pars = this->SPU->parametros();
        const bool soChave = std::all_of(pars.cbegin(), pars.cend(), [this](const TProcedimento::Parametro &p) {
            return p.nome == m_chave || p.direcao == TProcedimento::Saida;
        });
        if (soChave)
            PreencheParametros(*this->SPU);
    }
    void SetKey() override { this->ChaveID = this->SPI->valor(m_chave).toInt(); }

private:
    QString m_chave;
};
