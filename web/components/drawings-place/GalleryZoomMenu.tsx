import { Menu, UnstyledButton } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { GALLERY_ZOOM_STEPS, type GalleryZoom } from '../../domain/drawings-gallery';
import { currentPlatform } from '../../platform/runtime';
import { Icon, tooltipProps } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';

const STEP_GLYPHS: Readonly<Record<GalleryZoom, number>> = {
  small: GLYPHS.photoSizeSmall,
  medium: GLYPHS.photoSizeMedium,
  large: GLYPHS.photoSizeLarge,
};

export interface GalleryZoomMenuProps {
  readonly step: GalleryZoom;
  readonly onChange: (step: GalleryZoom) => void;
  readonly disabled: boolean;
}

/** The thumbnail size of the gallery: an icon button with the three steps and the shortcut hint. */
export function GalleryZoomMenu({ step, onChange, disabled }: GalleryZoomMenuProps) {
  const { t } = useTranslation();
  const label = t('drawings.zoom.labelNow', { step: t(`drawings.zoom.${step}`) });
  return (
    <Menu width={220} position="bottom-end" closeOnItemClick withinPortal disabled={disabled}>
      <Menu.Target>
        <UnstyledButton
          {...tooltipProps(disabled ? null : label)}
          className="viewModeToggleButton drawingsZoomButton"
          aria-label={label}
          data-gallery-zoom={step}
          disabled={disabled}
        >
          <Icon codePoint={STEP_GLYPHS[step]} size="md" />
        </UnstyledButton>
      </Menu.Target>
      <Menu.Dropdown data-gallery-zoom-menu>
        {GALLERY_ZOOM_STEPS.map((option) => (
          <Menu.Item
            key={option}
            leftSection={<Icon codePoint={STEP_GLYPHS[option]} size="sm" />}
            rightSection={option === step ? <Icon codePoint={GLYPHS.check} size="sm" /> : null}
            data-gallery-zoom-option={option}
            onClick={() => onChange(option)}
          >
            {t(`drawings.zoom.${option}`)}
          </Menu.Item>
        ))}
        <Menu.Divider />
        <Menu.Label className="drawingsZoomHint">
          {t(currentPlatform() === 'macos' ? 'drawings.zoom.hintMac' : 'drawings.zoom.hint')}
        </Menu.Label>
      </Menu.Dropdown>
    </Menu>
  );
}
