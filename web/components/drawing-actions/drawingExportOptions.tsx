import type { TFunction } from 'i18next';
import type { ExportDialogOptions } from '../../domain/drawings';
import { confirmModal } from '../kit/confirmModal';

/** Asks whether to export only the annotations when the backdrop cannot be read. */
function confirmDegradedExport(t: TFunction): Promise<boolean> {
  return confirmModal({
    title: t('drawingPanel.exportDegradedTitle'),
    children: <p className="confirmBody">{t('drawingPanel.exportDegradedBody')}</p>,
    labels: { confirm: t('drawingPanel.exportDegradedConfirm'), cancel: t('drawingPanel.exportDegradedCancel') },
    confirmProps: { size: 'md' },
    cancelProps: { size: 'md', variant: 'default' },
  });
}

/** The save dialog's options for a drawing export: PNG first, then SVG. */
export function drawingExportOptions(t: TFunction): ExportDialogOptions {
  return {
    untitledTitle: t('drawingPanel.untitled'),
    filters: [
      { name: t('drawingPanel.exportFormatPng'), extensions: ['png'] },
      { name: t('drawingPanel.exportFormatSvg'), extensions: ['svg'] },
    ],
    confirmDegraded: () => confirmDegradedExport(t),
  };
}
