-- Opens a protocol. With @nnProtocolo null the number is one more than the
-- highest (1 for the first); the opening moment defaults to the server's.
-- The new key goes back in @idProtocolo.
INSERT INTO proProtocolo (nnProtocolo, dtProtocolo, dsTitulo, dsEmail, dsTelefone, dsSolicitacao, idSolicitante,
                          idFilial, idStatusSolicitacao, idStatusProducao, dtPrevisao, dtConclusao, nmResponsavel,
                          idAssunto, flRejeicaoLida)
VALUES (COALESCE(:nnProtocolo, (SELECT IFNULL(MAX(nnProtocolo), 0) + 1 FROM proProtocolo)),
        COALESCE(:dtProtocolo, GETDATE()), :dsTitulo, :dsEMail, :dsTelefone, :dsSolicitacao, :idSolicitante,
        :idFilial, :idStatusSolicitacao, :idStatusProducao, :dtPrevisao, :dtConclusao, :nmResponsavel,
        :idAssunto, IFNULL(:flRejeicaoLida, 0));
SELECT last_insert_rowid() AS idProtocolo, 1 AS Retorno;
