-- The protocol chooser reads the protocols of one request status newest
-- first through this index, so its first rows come before the rest is read;
-- the subject is in the index, so a protocol of another destination is
-- passed over without reading its row.
CREATE INDEX IF NOT EXISTS ixProtocoloStatusData ON proProtocolo(idStatusSolicitacao, dtProtocolo, idAssunto);
