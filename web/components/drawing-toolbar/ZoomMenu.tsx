import { Button, Menu, TextInput } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { ZOOM_PRESETS, parseCustomZoom } from '../../domain/drawing-zoom';
import { Icon } from '../../platform/theme';
import { STRIP_GLYPHS } from './stripGlyphs';
import type { DrawingZoom } from './useDrawingZoom';

/** The zoom button and its menu: Fit, the presets and a field for an own percent. */
export function ZoomMenu({ zoom }: { readonly zoom: DrawingZoom }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [custom, setCustom] = useState('');
  const label = t('drawingPanel.zoomLabel');
  const check = (on: boolean) => (on ? <Icon codePoint={STRIP_GLYPHS.check} size="sm" /> : <span className="kelpa-drawing-zoomCheckGap" />);
  return (
    <Menu opened={open} onChange={setOpen} position="bottom-end" withinPortal closeOnItemClick>
      <Menu.Target>
        <Button
          size="xs"
          variant="default"
          className="kelpa-drawing-zoomButton"
          aria-label={label}
          disabled={zoom.zoom === null}
          data-drawing-zoom={zoom.zoom ?? ''}
        >
          {zoom.zoom === null ? '…' : `${zoom.zoom}%`}
        </Button>
      </Menu.Target>
      <Menu.Dropdown data-drawing-zoom-menu="">
        <Menu.Item leftSection={check(zoom.fit)} onClick={zoom.applyFit} data-zoom-item="fit" data-checked={zoom.fit || undefined}>
          {t('drawingPanel.zoomFit')}
        </Menu.Item>
        <Menu.Divider />
        {ZOOM_PRESETS.map((percent) => (
          <Menu.Item
            key={percent}
            leftSection={check(!zoom.fit && zoom.zoom === percent)}
            onClick={() => zoom.setPercent(percent)}
            data-zoom-item={percent}
            data-checked={(!zoom.fit && zoom.zoom === percent) || undefined}
          >
            {`${percent}%`}
          </Menu.Item>
        ))}
        <Menu.Divider />
        <div className="kelpa-drawing-zoomCustom">
          <TextInput
            size="xs"
            value={custom}
            placeholder={t('drawingPanel.zoomCustomPlaceholder')}
            aria-label={label}
            data-zoom-custom=""
            onChange={(event) => setCustom(event.currentTarget.value)}
            onKeyDown={(event) => {
              event.stopPropagation();
              if (event.key !== 'Enter') return;
              event.preventDefault();
              const percent = parseCustomZoom(custom);
              if (percent === null) return;
              zoom.setPercent(percent);
              setCustom('');
              setOpen(false);
            }}
          />
        </div>
      </Menu.Dropdown>
    </Menu>
  );
}
