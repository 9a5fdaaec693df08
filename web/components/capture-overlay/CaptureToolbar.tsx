import { Button } from '@mantine/core';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { CAPTURE_TOOLS, SWATCH_KEYS, isHaloOn, isSwatchActive, type CaptureTool } from '../../domain/capture-overlay';
import { colorTokenHex, type AnnotationStyle, type InkToken, type SizePreset } from '../../domain/drawings/annotations';
import { Icon } from '../../platform/theme';
import {
  ColorSwatchButton,
  DEFAULT_SWATCH_GRADIENT,
  SizePresetButton,
  TOOL_GLYPHS,
  ToolbarToggleButton,
  drawingPanelClasses as classes,
} from '../annotation';
import { OVERLAY_GLYPHS } from './overlayGlyphs';
import { useWrapDetection } from './useWrapDetection';

const PRESETS: readonly SizePreset[] = ['S', 'M', 'L'];

export interface CaptureToolbarProps {
  readonly tool: string;
  readonly onToolChange: (tool: CaptureTool) => void;
  /** The selected annotation's style, else the pending style. */
  readonly effectiveStyle: AnnotationStyle;
  readonly defaultInk: InkToken;
  readonly onSwatch: (key: (typeof SWATCH_KEYS)[number]) => void;
  readonly sizePreset: SizePreset;
  /** The text tool is chosen or a text annotation is selected: presets set the font size. */
  readonly textMode: boolean;
  readonly onSizePreset: (preset: SizePreset) => void;
  readonly onToggleHalo: () => void;
  readonly hasBackdrop: boolean;
  readonly onToggleBackdrop: () => void;
  readonly canUndo: boolean;
  readonly canRedo: boolean;
  readonly onUndo: () => void;
  readonly onRedo: () => void;
  readonly onCopy: () => void;
  readonly onSave: () => void;
}

/** The overlay's bar at the bottom: tools, colours, sizes, halo, backdrop, undo and redo, copy and save. */
export function CaptureToolbar(props: CaptureToolbarProps) {
  const { t } = useTranslation();
  const ref = useRef<HTMLDivElement | null>(null);
  const wrapped = useWrapDetection(ref);
  const sizeTooltip = props.textMode ? 'drawingEditor.fontSizeTooltip' : 'drawingEditor.strokeWidthTooltip';
  return (
    <div ref={ref} className={`${classes.toolbar} kelpa-capture-toolbar`} data-wrapped={wrapped ? 'true' : 'false'} data-capture-toolbar="">
      <div className={classes.segGroup}>
        {CAPTURE_TOOLS.map((tool) => (
          <span key={tool} data-drawing-tool={tool}>
            <ToolbarToggleButton
              icon={TOOL_GLYPHS[tool]}
              label={t(`drawingEditor.tools.${tool}`)}
              pressed={props.tool === tool}
              onClick={() => props.onToolChange(tool)}
              tool
            />
          </span>
        ))}
      </div>
      <div className={classes.sep} />
      <div className={classes.swatches}>
        {SWATCH_KEYS.map((key) => (
          <span key={key} data-swatch={key}>
            <ColorSwatchButton
              label={t(`drawingEditor.colorTokens.${key}`)}
              active={isSwatchActive(key, props.effectiveStyle, props.defaultInk)}
              background={key === 'default' ? DEFAULT_SWATCH_GRADIENT : colorTokenHex(key)}
              onClick={() => props.onSwatch(key)}
            />
          </span>
        ))}
      </div>
      <div className={classes.sep} />
      <div className={classes.sizePresets}>
        {PRESETS.map((preset) => (
          <SizePresetButton
            key={preset}
            preset={preset}
            label={t(sizeTooltip, { preset })}
            active={props.sizePreset === preset}
            onClick={() => props.onSizePreset(preset)}
          />
        ))}
      </div>
      <div className={classes.sep} />
      <div className={classes.segGroup}>
        <span data-capture-action="halo">
          <ToolbarToggleButton
            icon={OVERLAY_GLYPHS.halo}
            label={t('drawingEditor.halo')}
            pressed={isHaloOn(props.effectiveStyle)}
            onClick={props.onToggleHalo}
          />
        </span>
        <span data-capture-action="no-backdrop">
          <ToolbarToggleButton
            icon={OVERLAY_GLYPHS.noBackdrop}
            label={t('drawingEditor.noBackdrop')}
            pressed={!props.hasBackdrop}
            onClick={props.onToggleBackdrop}
          />
        </span>
      </div>
      <div className={classes.sep} />
      <div className={classes.segGroup}>
        <span data-capture-action="undo">
          <ToolbarToggleButton
            icon={OVERLAY_GLYPHS.undo}
            label={t('drawingEditor.undo')}
            pressed={false}
            disabled={!props.canUndo}
            onClick={props.onUndo}
          />
        </span>
        <span data-capture-action="redo">
          <ToolbarToggleButton
            icon={OVERLAY_GLYPHS.redo}
            label={t('drawingEditor.redo')}
            pressed={false}
            disabled={!props.canRedo}
            onClick={props.onRedo}
          />
        </span>
      </div>
      <div className={classes.sep} />
      <div className={classes.segGroup}>
        <Button
          size="xs"
          variant="default"
          leftSection={<Icon codePoint={OVERLAY_GLYPHS.copy} size="sm" />}
          data-capture-action="copy"
          onClick={props.onCopy}
        >
          {t('drawingEditor.copy')}
        </Button>
        <Button
          size="xs"
          variant="filled"
          leftSection={<Icon codePoint={OVERLAY_GLYPHS.save} size="sm" />}
          data-capture-action="save"
          onClick={props.onSave}
        >
          {t('drawingEditor.save')}
        </Button>
      </div>
    </div>
  );
}
